// The engine's one diagnostic output: "log.txt" in the working directory, truncated at start,
// every line opened with a UTC time stamp and flushed when it ends.
#pragma once

#include <ctime>
#include <ostream>
#include <string>

namespace democore {

class Log {
public:
    // The stream callers write to; discards everything when the file could not be opened.
    static std::ostream& stream();
    // Writes the time-stamp prefix of a new line and nothing else.
    static void beginLine();
    // The usual whole message: stamp, first piece, flush, the other pieces, newline and flush.
    template <typename First, typename... Rest>
    static void line(const First& first, const Rest&... rest) {
        beginLine();
        std::ostream& out = stream();
        out << first << std::flush;
        ((out << rest), ...);
        out << '\n' << std::flush;
    }
    // "2026-03-07 09:05:01" followed by five blanks, for the given UTC time.
    static std::string timeStamp(const std::tm& utc);
    // Closes the current file and opens (truncating) another; lets tests read what was logged.
    static void reopen(const std::string& path);
};

}  // namespace democore
