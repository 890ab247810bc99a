/*
 * Loads a recording into a vector of RecordedInput in file order and hands it out through a
 * cursor. due releases the events whose time has come, grouped by recorded frame. read resets the
 * cursor, so a new file replays from its start.
 */
#include "core/input_replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/log.h"

namespace democore {

bool InputReplay::load(const std::string& path, std::string& error) {
    std::error_code status;
    if (std::filesystem::is_directory(path, status)) {
        error = "it is a folder";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    std::string text;
    char buffer[65536];
    // Reads in 64 KiB chunks until fread returns 0, then ferror tells a read error from the end of
    // the file.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "it cannot be read";
        return false;
    }
    read(text, path);
    Log::line("replaying ", events_.size(), " input events from ", path);
    return true;
}

void InputReplay::read(const std::string& text, const std::string& name) {
    events_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string why;
        if (auto input = parseInputLine(line, why)) {
            events_.push_back(*input);
        } else if (!why.empty()) {
            Log::line("input file ", name, " line ", number, ": ", why, ", line skipped");
        }
    }
}

std::vector<platform::InputEvent> InputReplay::due(int timeMs) {
    std::vector<platform::InputEvent> taken;
    const RecordedInput* group = nullptr;
    while (next_ < events_.size() && events_[next_].timeMs <= timeMs) {
        const RecordedInput& input = events_[next_];
        // Example: frames 10 and 11 both at 500 ms. A call at 500 takes frame 10's events and
        // stops at frame 11, since its time is not past 500. The next call takes frame 11.
        if (group != nullptr && input.frame != group->frame) {
            // A later frame whose time did not move on waits for the next frame.
            if (input.timeMs <= group->timeMs) break;
            group = &input;
        }
        if (group == nullptr) group = &input;
        taken.push_back(input.event);
        ++next_;
    }
    return taken;
}

}  // namespace democore
