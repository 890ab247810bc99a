// What the author sees over the frame after a reload or a save: the mistakes it found, or a
// short confirmation, for a few seconds, so nobody needs to open log.txt to find them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace democore {

class ReloadNotice {
public:
    static constexpr std::uint32_t kTroubleMs = 8000;      // long enough to read a few lines
    static constexpr std::uint32_t kConfirmationMs = 2000;  // a glance
    static constexpr std::size_t kMaxProblems = 10;

    // After a reload: its problems, or the confirmation when there were none.
    void showReload(const std::vector<std::string>& problems, std::uint32_t nowMs);
    // The messages of another action (saving); trouble keeps them up as long as a reload's problems.
    void showMessages(std::vector<std::string> lines, bool trouble, std::uint32_t nowMs);
    // The lines to draw at nowMs (milliseconds of the platform's clock); none once their time is over.
    std::vector<std::string> linesAt(std::uint32_t nowMs) const;
    void clear() { lines_.clear(); }

    static constexpr const char* kConfirmation = "reloaded: no problems";

private:
    std::vector<std::string> lines_;
    std::uint32_t shownAt_ = 0;
    std::uint32_t durationMs_ = 0;
};

}  // namespace democore
