// The engine's one diagnostic output: "log.txt" in the folder the run happens in, opened once
// the command line is read, every line opened with a UTC time stamp and flushed when it ends.
// A line that repeats the line (or block of lines) before it within a second is counted instead
// of written, and the count follows as one "(repeated N times)" line, as system loggers do.
// Nothing is held for long: what a fold holds is written within a second, each line stamped
// with the time it was logged, the count saying how many so far.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace democore {

class Log {
public:
    using Clock = std::chrono::steady_clock;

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
    // Ends any fold: writes its count and the lines it holds (at the end of a run, or before
    // reading the file).
    static void flushRepeats();
    // Writes what has been held longer than kHoldLimit, as the log's own timer does.
    static void writeOverdue();
    // "2026-03-07 09:05:01" followed by five blanks, for the given UTC time.
    static std::string timeStamp(const std::tm& utc);
    // Closes the current file and opens (truncating) another. A symbolic link is not followed:
    // the log then stays closed rather than empty someone else's file.
    static void reopen(const std::string& path);

    // Only repeats that follow their earlier copy within this time are folded: a burst of the
    // same failure each frame is, an author's second identical reload is not.
    static constexpr Clock::duration kFoldWindow = std::chrono::seconds(1);
    // The longest a folded line or count waits before it is written.
    static constexpr Clock::duration kHoldLimit = std::chrono::milliseconds(500);
    // Replaces the clock that folding measures by (tests; an empty function restores it).
    static void useClock(std::function<Clock::time_point()> clock);
};

}  // namespace democore
