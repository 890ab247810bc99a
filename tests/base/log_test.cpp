/*
 * Tests of the log line's format and of how the log file is opened: a fixed-width UTC stamp, a
 * message split at its newlines, truncation when reopened, and output discarded when the file
 * cannot be opened.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "support/log_capture.h"

using democore::Log;

TEST(Log, TimeStampIsZeroPaddedWithFiveBlanks) {
    std::tm utc{};
    utc.tm_year = 2026 - 1900;
    // tm_mon counts from zero and tm_year from 1900, so these give month 03 in the stamp.
    utc.tm_mon = 2;
    utc.tm_mday = 7;
    utc.tm_hour = 9;
    utc.tm_min = 5;
    utc.tm_sec = 1;
    EXPECT_EQ(Log::timeStamp(utc), "2026-03-07 09:05:01     ");
}

TEST(Log, LinesCarryUtcStampWhateverTheLocalZone) {
    setenv("TZ", "Pacific/Kiritimati", 1);  // UTC+14: a local stamp would show another day or hour
    tzset();
    LogCapture log;
    const std::time_t before = std::time(nullptr);
    Log::line("hello ", 42, " ", 0.5f);
    std::tm utc{};
    gmtime_r(&before, &utc);
    const std::string text = log.text();
    ASSERT_GE(text.size(), LogCapture::kStampLength);
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d     hello 42 0\.5\n)"))) << text;
    // Comparing only date and hour avoids failing when a minute or second turns over between the
    // two readings.
    EXPECT_EQ(text.substr(0, 13), Log::timeStamp(utc).substr(0, 13));  // same UTC date and hour
    // Restores the default zone for later tests.
    unsetenv("TZ");
    tzset();
}

TEST(Log, MessageEndingInNewlineLeavesEmptyLine) {
    LogCapture log;
    Log::line("first\n");
    Log::line("second");
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "second");
}

TEST(Log, ReopeningTruncates) {
    {
        LogCapture log("truncate_log.txt");
        Log::line("from the first run");
    }
    LogCapture log("truncate_log.txt");
    EXPECT_EQ(log.text(), "");
}

TEST(Log, UnopenableFileDiscardsSilently) {
    Log::reopen("no/such/folder/log.txt");
    Log::line("nobody reads this");  // must not crash or throw
    // The stream's fail state is what shows the lines are being discarded.
    EXPECT_TRUE(Log::stream().fail());
    Log::reopen("log.txt");
    EXPECT_FALSE(Log::stream().fail());
}
