#include "base/log.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

namespace democore {
namespace {

// Longest block of lines recognised as repeating: a couple of frames of lookups that fail.
constexpr std::size_t kMaxBlock = 256;

struct LogFile {
    std::ofstream out;
    std::mutex lock;  // pictures may be decoded, and fail, on several threads
    std::deque<std::string> recent;  // the last lines written, newest last
    // While lines repeat the block of the last `period` lines: how many whole blocks were
    // swallowed and the lines of the block matched so far.
    std::size_t period = 0;
    std::size_t matched = 0;
    long long repeats = 0;

    ~LogFile() { flushPending(); }

    void writeLine(const std::string& text) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        out << Log::timeStamp(utc) << text << '\n' << std::flush;
    }

    void remember(const std::string& text) {
        recent.push_back(text);
        if (recent.size() > kMaxBlock) recent.pop_front();
    }

    const std::string& blockLine(std::size_t index) const { return recent[recent.size() - period + index]; }

    // Writes the count, then the lines of an unfinished block, which were held back.
    void flushPending() {
        if (period == 0) return;
        if (repeats > 0) {
            writeLine(period == 1 ? "(repeated " + std::to_string(repeats) + " times)"
                                  : "(the last " + std::to_string(period) + " lines repeated " +
                                        std::to_string(repeats) + " times)");
        }
        const std::vector<std::string> held(recent.end() - static_cast<std::ptrdiff_t>(period),
                                            recent.end() - static_cast<std::ptrdiff_t>(period - matched));
        period = matched = 0;
        repeats = 0;
        for (const std::string& text : held) {
            writeLine(text);
            remember(text);
        }
    }

    void add(const std::string& text) {
        if (period > 0) {
            if (text == blockLine(matched)) {
                if (++matched == period) {
                    matched = 0;
                    ++repeats;
                }
                return;
            }
            flushPending();
        }
        // Blank lines frame reports; they never start a repeat.
        if (!text.empty()) {
            for (std::size_t p = 1; p <= recent.size(); ++p) {
                if (recent[recent.size() - p] != text) continue;
                period = p;
                matched = 1;
                if (matched == period) {
                    matched = 0;
                    repeats = 1;
                }
                return;
            }
        }
        writeLine(text);
        remember(text);
    }

    void open(const std::string& path) {
        flushPending();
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
    file.flushPending();
    return file.out;
}

void Log::beginLine() {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.flushPending();
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    file.out << timeStamp(utc);
}

void Log::message(const std::string& text) {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.add(escaped(text));
}

void Log::flushRepeats() {
    LogFile& file = logFile();
    std::lock_guard guard(file.lock);
    file.flushPending();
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
