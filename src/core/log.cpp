#include "core/log.h"

#include <cstdio>
#include <fstream>

namespace democore {
namespace {

std::ofstream& file() {
    static std::ofstream out("log.txt", std::ios::out | std::ios::trunc | std::ios::binary);
    return out;
}

// Opens the file during static initialisation so that a run that logs nothing still starts
// with an empty log.
const bool openedAtStart = (file(), true);

}  // namespace

std::ostream& Log::stream() { return file(); }

std::string Log::timeStamp(const std::tm& utc) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d     ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

void Log::beginLine() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    file() << timeStamp(utc);
}

void Log::reopen(const std::string& path) {
    (void)openedAtStart;
    std::ofstream& out = file();
    out.close();
    out.clear();
    out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
}

}  // namespace democore
