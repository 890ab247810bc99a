// The log: repeats folded into one count line and never held long, control bytes escaped, a
// symbolic link not followed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/log.h"
#include "support/log_capture.h"

using democore::Log;
using Messages = std::vector<std::string>;

namespace {

using namespace std::chrono_literals;

// Folding's clock, moved by hand.
struct ManualLogClock {
    // The fake time that the log's folding reads. It starts at the clock's epoch, and the tests
    // move it forward by hand, so only the steps between readings count.
    Log::Clock::time_point now{};
    ManualLogClock() {
        // The lambda captures this, so the object must outlive any logging done while it is
        // installed. For that reason copying is deleted.
        Log::useClock([this] { return now; });
    }
    // An empty function hands the log back its own clock, so later tests do not run on a frozen
    // time.
    ~ManualLogClock() { Log::useClock({}); }
    ManualLogClock(const ManualLogClock&) = delete;
    ManualLogClock& operator=(const ManualLogClock&) = delete;
};

std::string readWhole(const std::string& path = "test_log.txt") {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The captured file's messages as they stand, without ending a fold first.
Messages writtenSoFar() {
    Messages messages;
    std::istringstream in(readWhole());
    // Each line loses its fixed-width stamp by dropping LogCapture::kStampLength bytes. A line
    // shorter than the stamp would make substr throw.
    for (std::string line; std::getline(in, line);) messages.push_back(line.substr(LogCapture::kStampLength));
    return messages;
}

TEST(LogRepeats, AreCountedInOneLineAtTheNextDifferentLine) {
    struct Case {
        const char* name;
        Messages logged;
        Messages written;
    };
    // In the block case, x is followed by a b c written once, then two full copies of a b c that
    // fold into one count line. The next "a" begins a third copy, but "d" breaks it, so that "a"
    // is written as itself. In "block broken part way", t f repeats but t f s never does, so
    // nothing folds.
    const Case cases[] = {
        {"same line", {"a", "a", "a", "b"}, {"a", "(repeated 2 times)", "b"}},
        {"block of lines each frame",
         {"x", "a", "b", "c", "a", "b", "c", "a", "b", "c", "a", "d"},
         {"x", "a", "b", "c", "(the last 3 lines repeated 2 times)", "a", "d"}},
        {"nothing repeated", {"a", "b", "a", "c"}, {"a", "b", "a", "c"}},
        {"block broken part way", {"t", "f", "s", "t", "f", "c"}, {"t", "f", "s", "t", "f", "c"}},
        {"blank lines frame reports", {"", "report", "", "", "report 2"}, {"", "report", "", "", "report 2"}},
        {"count at the end", {"a", "a"}, {"a", "(repeated 1 times)"}},
    };
    // The clock never moves, so no case can fall outside the fold window.
    const ManualLogClock clock;  // each case one burst
    for (const auto& [name, logged, written] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        for (const auto& line : logged) Log::line(line);
        // The "count at the end" case gets its count line with no different line after it, so
        // reading through messages() ends a fold that is still held.
        EXPECT_EQ(log.messages(), written);
    }
}

TEST(LogRepeats, AFrameOfFailedLookupsStaysAFewLines) {
    const ManualLogClock clock;  // however long the loop takes, it is one burst
    LogCapture log;
    // 6000 passes of 20 distinct lines: the first pass is written in full, and the other 5999
    // passes fold into one count line, 21 lines in all.
    for (int step = 0; step < 6000; ++step) {
        for (int name = 0; name < 20; ++name) Log::line("cannot find parameter p", name);
    }
    EXPECT_EQ(log.messages().size(), 21u);
    EXPECT_EQ(log.messages().back(), "(the last 20 lines repeated 5999 times)");
}

TEST(LogRepeats, ARepeatAfterTheFoldWindowIsWrittenInFull) {
    // Two identical reloads seconds apart: the second is an event of its own, written at once.
    ManualLogClock clock;
    LogCapture log;
    const Messages reload{"loading script data/script.txt", "Parsing done!", "loaded 3 shaders"};
    for (const auto& line : reload) Log::line(line);
    // One millisecond past kFoldWindow, the repeated block counts as a new event. All three reload
    // lines are expected again in full, not as a count.
    clock.now += Log::kFoldWindow + 1ms;
    Log::line("reloading after changes to data/script.txt");
    for (const auto& line : reload) Log::line(line);
    Messages expected = reload;
    expected.push_back("reloading after changes to data/script.txt");
    expected.insert(expected.end(), reload.begin(), reload.end());
    EXPECT_EQ(log.messages(), expected);
}

TEST(LogRepeats, WhatAFoldHoldsIsWrittenOnceOverdueWithTheCountSoFar) {
    struct Case {
        const char* name;
        Messages logged;
        Messages atOnce;   // in the file straight away
        Messages overdue;  // in the file once the held part has waited kHoldLimit
        Messages more;     // logged after that
        Messages atEnd;    // in the file at the end of the run
    };
    const Case cases[] = {
        {"a burst of one line",
         {"a", "a", "a"},
         {"a"},
         {"a", "(repeated 2 times so far)"},
         {"a", "b"},
         {"a", "(repeated 2 times so far)", "(repeated 3 times)", "b"}},
        {"nothing new since the count", {"a", "a"}, {"a"}, {"a", "(repeated 1 times so far)"}, {}, {"a", "(repeated 1 times so far)"}},
        {"a block begun ends the fold",
         {"x", "a", "b", "a", "b", "a"},
         {"x", "a", "b"},
         {"x", "a", "b", "(the last 2 lines repeated 1 times)", "a"},
         {"b", "a", "b"},
         {"x", "a", "b", "(the last 2 lines repeated 1 times)", "a", "(the last 2 lines repeated 1 times)", "b"}},
    };
    // Case one: the first "a" is written and two are held. At kHoldLimit, "(repeated 2 times so
    // far)" is written. One more "a" and then "b" give "(repeated 3 times)", which counts the
    // whole fold, not just the repeats after the first count line. In case three, the overdue
    // write also writes the begun block's "a" in full, which ends that fold.
    for (const auto& [name, logged, atOnce, overdue, more, atEnd] : cases) {
        SCOPED_TRACE(name);
        // A fresh clock per case, so each case measures kHoldLimit from the epoch.
        ManualLogClock clock;
        LogCapture log;
        for (const auto& line : logged) Log::line(line);
        // One millisecond short of kHoldLimit, writeOverdue must leave the held part alone. The
        // next millisecond makes it due.
        clock.now += Log::kHoldLimit - 1ms;
        Log::writeOverdue();
        EXPECT_EQ(writtenSoFar(), atOnce);
        clock.now += 1ms;
        Log::writeOverdue();
        EXPECT_EQ(writtenSoFar(), overdue);
        for (const auto& line : more) Log::line(line);
        EXPECT_EQ(log.messages(), atEnd);
    }
}

// There is no ManualLogClock here: the real clock and the log's own timer must write the count.
TEST(LogRepeats, TheLogsOwnTimerWritesAHeldCountWithoutAnotherLine) {
    LogCapture log;
    Log::line("cannot find font x!");
    Log::line("cannot find font x!");
    // Nothing else is logged: only the timer can write the count.
    std::string text;
    // Polls at most 100 times, 50 ms apart (about five seconds), and stops as soon as the count
    // appears.
    for (int wait = 0; wait < 100 && text.find("(repeated 1 times so far)") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(50ms);
        text = readWhole();
    }
    EXPECT_NE(text.find("(repeated 1 times so far)"), std::string::npos) << text;
}

TEST(LogSafety, ControlBytesAreEscapedAndLatin1IsKept) {
    LogCapture log;
    // The length 9 keeps the embedded zero byte and the "c" after it. Bytes 0x1b, 0x0d and 0x00
    // are expected as \x escapes, while the tab and byte 0xe4 pass unchanged.
    Log::line("unknown block = ", std::string("a\x1b[2J\rb\0c", 9), "\t\xe4");
    EXPECT_EQ(log.messages(), Messages{"unknown block = a\\x1b[2J\\x0db\\x00c\t\xe4"});
}

TEST(LogSafety, SymbolicLinkIsNotFollowed) {
    std::ofstream("precious.txt") << "keep me\n";
    std::filesystem::remove("linked_log.txt");
    // The log is opened on a link to precious.txt. The check is that precious.txt still holds only
    // its own line afterwards.
    std::filesystem::create_symlink("precious.txt", "linked_log.txt");
    Log::reopen("linked_log.txt");
    Log::line("must not land in the link's target");
    // Back to log.txt, so later tests log to the usual file.
    Log::reopen("log.txt");
    std::ifstream in("precious.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me\n");
}

}  // namespace
