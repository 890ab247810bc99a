// The log: repeats folded into one count line, control bytes escaped, a symbolic link not
// followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/log.h"
#include "support/log_capture.h"

using democore::Log;
using Messages = std::vector<std::string>;

namespace {

TEST(LogRepeats, AreCountedInOneLineAtTheNextDifferentLine) {
    struct Case {
        const char* name;
        Messages logged;
        Messages written;
    };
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
    for (const auto& [name, logged, written] : cases) {
        SCOPED_TRACE(name);
        LogCapture log;
        for (const auto& line : logged) Log::line(line);
        EXPECT_EQ(log.messages(), written);
    }
}

TEST(LogRepeats, AFrameOfFailedLookupsStaysAFewLines) {
    LogCapture log;
    for (int step = 0; step < 6000; ++step) {
        for (int name = 0; name < 20; ++name) Log::line("cannot find parameter p", name);
    }
    EXPECT_EQ(log.messages().size(), 21u);
    EXPECT_EQ(log.messages().back(), "(the last 20 lines repeated 5999 times)");
}

TEST(LogSafety, ControlBytesAreEscapedAndLatin1IsKept) {
    LogCapture log;
    Log::line("unknown block = ", std::string("a\x1b[2J\rb\0c", 9), "\t\xe4");
    EXPECT_EQ(log.messages(), Messages{"unknown block = a\\x1b[2J\\x0db\\x00c\t\xe4"});
}

TEST(LogSafety, SymbolicLinkIsNotFollowed) {
    std::ofstream("precious.txt") << "keep me\n";
    std::filesystem::remove("linked_log.txt");
    std::filesystem::create_symlink("precious.txt", "linked_log.txt");
    Log::reopen("linked_log.txt");
    Log::line("must not land in the link's target");
    Log::reopen("log.txt");
    std::ifstream in("precious.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep me\n");
}

}  // namespace
