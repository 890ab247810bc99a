// Points the engine's log at a scratch file for one test and reads back what was written.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"

class LogCapture {
public:
    explicit LogCapture(std::string path = "test_log.txt") : path_(std::move(path)) { democore::Log::reopen(path_); }
    ~LogCapture() { democore::Log::reopen("log.txt"); }

    // The whole file as written.
    std::string text() const {
        democore::Log::flushRepeats();
        std::ifstream in(path_, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // Each line with its time stamp (the first 24 characters) removed.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        std::istringstream in(text());
        std::string line;
        while (std::getline(in, line)) result.push_back(line.size() >= kStampLength ? line.substr(kStampLength) : line);
        return result;
    }
    // Starts over with an empty file.
    void clear() { democore::Log::reopen(path_); }

    static constexpr std::size_t kStampLength = 24;  // "2026-03-07 09:05:01" + five blanks

private:
    std::string path_;
};
