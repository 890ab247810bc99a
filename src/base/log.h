// The engine's one diagnostic output: "log.txt" in the folder the run happens in, opened once
// the command line is read, every line opened with a UTC time stamp and flushed when it ends.
// A line that repeats the line (or block of lines) before it is counted instead of written,
// and the count follows as one "(repeated N times)" line, as system loggers do.
#pragma once

#include <ctime>
#include <ostream>
#include <sstream>
#include <string>

namespace democore {

class Log {
public:
    // The stream callers write to; discards everything until a file is open. Pending repeat
    // counts are written first, so the lines keep their order.
    static std::ostream& stream();
    // Writes the time-stamp prefix of a new line and nothing else.
    static void beginLine();
    // The usual whole message: stamp, the pieces, newline and flush.
    template <typename First, typename... Rest>
    static void line(const First& first, const Rest&... rest) {
        std::ostringstream text;
        text << first;
        ((text << rest), ...);
        message(text.str());
    }
    // One message as a whole line; control characters other than newline and tab are
    // written as \xNN, so damaged input cannot garble the file or a terminal showing it.
    static void message(const std::string& text);
    // Writes any pending repeat count (at the end of a run, or before reading the file).
    static void flushRepeats();
    // "2026-03-07 09:05:01" followed by five blanks, for the given UTC time.
    static std::string timeStamp(const std::tm& utc);
    // Closes the current file and opens (truncating) another. A symbolic link is not followed:
    // the log then stays closed rather than empty someone else's file.
    static void reopen(const std::string& path);
};

}  // namespace democore
