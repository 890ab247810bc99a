// Quoting a user's text in a message: short text as it is, long text cut to a bounded piece that
// says how much is left out, never inside a UTF-8 character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "base/quoted_text.h"
#include "support/log_capture.h"

using democore::quotedText;

namespace {

const std::string kEllipsis = "\xe2\x80\xa6";

std::string as(std::size_t count) { return std::string(count, 'a'); }

TEST(QuotedText, ShortTextWholeLongTextCutWithTheCountLeftOut) {
    const std::string e_acute = "\xc3\xa9";        // two bytes
    const std::string arrow = "\xe2\x86\x92";      // three
    const std::string face = "\xf0\x9f\x98\x80";  // four
    const struct {
        const char* what;
        std::string text;
        std::string quote;
    } cases[] = {
        {"empty", "", ""},
        {"a word", "snow", "snow"},
        {"UTF-8 under the limit", "sn" + e_acute + arrow, "sn" + e_acute + arrow},
        {"exactly the limit", as(120), as(120)},
        {"one byte over", as(121), as(120) + kEllipsis + " (1 more byte)"},
        {"a megabyte", as(1 << 20), as(120) + kEllipsis + " (" + std::to_string((1 << 20) - 120) + " more bytes)"},
        {"two-byte character across the cut", as(119) + e_acute + "b", as(119) + kEllipsis + " (3 more bytes)"},
        {"three-byte character across the cut", as(118) + arrow + "b", as(118) + kEllipsis + " (4 more bytes)"},
        {"three-byte character cut after its first byte", as(119) + arrow, as(119) + kEllipsis + " (3 more bytes)"},
        {"four-byte character ending at the cut", as(116) + face + "b", as(116) + face + kEllipsis + " (1 more byte)"},
        {"four-byte character across the cut", as(117) + face, as(117) + kEllipsis + " (4 more bytes)"},
        // Not UTF-8 (a Latin-1 file): cut near the limit all the same.
        {"Latin-1 letters", std::string(200, '\xe4'), std::string(119, '\xe4') + kEllipsis + " (81 more bytes)"},
        {"a run of stray continuation bytes", std::string(200, '\x80'),
         std::string(120, '\x80') + kEllipsis + " (80 more bytes)"},
        {"control bytes as the log shows them", std::string("a\x1b[2J\rb\0c\x7f", 10), "a\\x1b[2J\\x0db\\x00c\\x7f"},
        {"control bytes count as one byte each", std::string(121, '\x01'),
         [] {
             std::string quote;
             for (int i = 0; i < 120; ++i) quote += "\\x01";
             return quote + kEllipsis + " (1 more byte)";
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedText(c.text), c.quote) << c.what;
    }
}

TEST(QuotedText, TheLimitCanBeChosen) {
    EXPECT_EQ(quotedText("abcdef", 3), "abc" + kEllipsis + " (3 more bytes)");
    EXPECT_EQ(quotedText("abc", 3), "abc");
    EXPECT_EQ(quotedText("abc", 0), kEllipsis + " (3 more bytes)");
}

// A quote of text under the limit reaches log.txt byte for byte as the text itself did.
TEST(QuotedText, AShortQuoteIsLoggedExactlyAsTheTextWas) {
    const std::string text("tab\there \xe4\xc3\xa9 \x1b[2J\rend\0.", 23);
    LogCapture log;
    democore::Log::line("as it was: ", text);
    democore::Log::line("quoted:    ", quotedText(text));
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(11), lines[1].substr(11));
    EXPECT_NE(lines[0].find("\\x1b[2J\\x0dend\\x00."), std::string::npos) << lines[0];
}

}  // namespace
