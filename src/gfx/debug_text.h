// Lines of text for the current frame, drawn at the top left of the window: a place where any
// part of the engine can show a value while it is being worked on.
#pragma once

#include <string>
#include <vector>

namespace democore {

class DebugText {
public:
    static DebugText& instance();

    void append(std::string line) { lines_.push_back(std::move(line)); }
    void clear() { lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }

    // White, in the "debugfont", one line under the other from 20 pixels down.
    void draw() const;

    static constexpr const char* kFontName = "debugfont";

private:
    std::vector<std::string> lines_;
};

}  // namespace democore
