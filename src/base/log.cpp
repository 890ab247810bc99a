#include "base/log.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace democore {
namespace {

// Longest block of lines recognised as repeating: a couple of frames of lookups that fail.
constexpr std::size_t kMaxBlock = 256;
// How often the timer looks at what is held.
constexpr auto kTimerTick = std::chrono::milliseconds(100);

struct Entry {
    std::string text;
    std::time_t stamp = 0;     // when it was logged, for its line's time stamp
    Log::Clock::time_point at;  // when it was logged or last repeated, for folding
};

std::string countLine(std::size_t period, long long repeats, bool final) {
    const std::string count = "repeated " + std::to_string(repeats) + " times" + (final ? "" : " so far");
    return period == 1 ? "(" + count + ")" : "(the last " + std::to_string(period) + " lines " + count + ")";
}

struct LogFile {
    std::ofstream out;
    std::mutex lock;  // pictures may be decoded, and fail, on several threads; the timer writes too
    std::function<Log::Clock::time_point()> clock;
    std::deque<Entry> recent;  // the last lines written, newest last
    // While lines repeat the block of the last `period` lines: how many whole blocks were
    // swallowed (and how many of those a count line has told), and the lines of the block
    // matched so far with the times they were logged.
    std::size_t period = 0;
    std::size_t matched = 0;
    long long repeats = 0;
    long long reported = 0;
    std::time_t lastRepeat = 0;
    std::vector<std::time_t> matchedStamps;
    // Something is held back (a count not yet told, lines of a block begun), since when.
    bool holding = false;
    Log::Clock::time_point heldSince;

    std::thread timer;
    std::condition_variable wake;
    bool stopping = false;

    ~LogFile() {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        if (timer.joinable()) timer.join();
        endFold();
    }

    Log::Clock::time_point now() const { return clock ? clock() : Log::Clock::now(); }

    void writeLine(const std::string& text, std::time_t stamp) {
        std::tm utc{};
        gmtime_r(&stamp, &utc);
        out << Log::timeStamp(utc) << text << '\n' << std::flush;
    }

    void remember(Entry entry) {
        recent.push_back(std::move(entry));
        if (recent.size() > kMaxBlock) recent.pop_front();
    }

    Entry& blockLine(std::size_t index) { return recent[recent.size() - period + index]; }

    void hold(Log::Clock::time_point at) {
        if (holding) return;
        holding = true;
        heldSince = at;
        if (!timer.joinable()) timer = std::thread([this] { runTimer(); });
        wake.notify_all();
    }

    // Writes the count, then the lines of an unfinished block, which were held back.
    void endFold() {
        if (period == 0) return;
        if (repeats > reported) writeLine(countLine(period, repeats, true), lastRepeat);
        std::vector<Entry> held;
        for (std::size_t i = 0; i < matched; ++i) held.push_back({blockLine(i).text, matchedStamps[i], blockLine(i).at});
        period = matched = 0;
        repeats = reported = 0;
        matchedStamps.clear();
        holding = false;
        for (Entry& entry : held) {
            writeLine(entry.text, entry.stamp);
            remember(std::move(entry));
        }
    }

    // The next line of the block arrived: counted, not written.
    void match(std::time_t stamp, Log::Clock::time_point at) {
        blockLine(matched).at = at;
        hold(at);
        matchedStamps.push_back(stamp);
        if (++matched == period) {
            matched = 0;
            ++repeats;
            lastRepeat = stamp;
            matchedStamps.clear();
        }
    }

    void add(const std::string& text, std::time_t stamp) {
        const Log::Clock::time_point at = now();
        if (period > 0) {
            if (text == blockLine(matched).text) {
                match(stamp, at);
                return;
            }
            endFold();
        }
        // Blank lines frame reports; they never start a repeat.
        if (!text.empty()) {
            for (std::size_t p = 1; p <= recent.size(); ++p) {
                const Entry& earlier = recent[recent.size() - p];
                if (earlier.text != text) continue;
                if (at - earlier.at > Log::kFoldWindow) break;  // an event of its own, not a burst
                period = p;
                match(stamp, at);
                return;
            }
        }
        writeLine(text, stamp);
        remember({text, stamp, at});
    }

    void writeOverdue(Log::Clock::time_point at) {
        if (!holding || at - heldSince < Log::kHoldLimit) return;
        // Lines of a block begun cannot wait for the rest of it: the fold ends with them.
        if (matched > 0) {
            endFold();
            return;
        }
        if (repeats > reported) writeLine(countLine(period, repeats, false), lastRepeat);
        reported = repeats;
        holding = false;
    }

    void runTimer() {
        std::unique_lock guard(lock);
        while (!stopping) {
            if (!holding) {
                wake.wait(guard);
                continue;
            }
            wake.wait_for(guard, kTimerTick);
            writeOverdue(now());
        }
    }

    void open(const std::string& path) {
        endFold();
        recent.clear();
        out.close();
        out.clear();
        std::error_code error;
        if (std::filesystem::is_symlink(path, error)) {
            std::fprintf(stderr, "%s is a symbolic link: the log is not written\n", path.c_str());
            out.setstate(std::ios::failbit);
            return;
        }
        out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    }
};

LogFile& logFile() {
    static LogFile file;
    return file;
}

std::string escaped(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Latin-1 letters (128 and up) stay as they are.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7f) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            result += code;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

std::ostream& Log::stream() {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.endFold();
    return file.out;
}

void Log::beginLine() {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.endFold();
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    file.out << timeStamp(utc);
}

void Log::message(const std::string& text) {
    const std::time_t stamp = std::time(nullptr);
    const std::string line = escaped(text);
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.add(line, stamp);
}

void Log::flushRepeats() {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.endFold();
}

void Log::writeOverdue() {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.writeOverdue(file.now());
}

void Log::useClock(std::function<Clock::time_point()> clock) {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.clock = std::move(clock);
}

std::string Log::timeStamp(const std::tm& utc) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d     ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

void Log::reopen(const std::string& path) {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.open(path);
}

}  // namespace democore
