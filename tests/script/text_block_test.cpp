// The demo's "text" block: its lines with their times, words and places, the look settings
// that hold for the lines after them, and what a mistake in one line costs.
#include <gtest/gtest.h>

#include "script/loaded_script.h"
#include "script_fixture.h"

using Messages = std::vector<std::string>;

namespace {

// Reads the text lines that the text blocks left in the latest loaded script.
const std::vector<democore::TextLine>& loadedLines() { return democore::LoadedScript::latest().textLines; }

// Settings apply only to the lines below them, so the first line still has the default font and
// colour while the second has all four new settings. Setting names match without regard to case,
// and the font value is lower-cased ("TextFont" becomes "textfont"). The words keep their case,
// but runs of spaces shrink to one.
TEST_F(ScriptTest, TextLinesKeepTheirCaseTimesPlacesAndTheLookAboveThem) {
    const Messages log = load(
        "text\n{\n"
        "    Title 4000 6000 Drellick   Presents\n"
        "    colour = 1 0.5 0\n"
        "    size = 0.01\n"
        "    FONT = TextFont\n"
        "    fade = 500\n"
        "    line 18000 2000 snow is falling @ 0.5 -0.25 4\n"
        "    credit 200000 5000 a @ b\n"  // an "@" in the words is a word
        "}\n"
        "text\n{\n"
        "    line 1 2 café\n"  // a new block starts from the defaults
        "}\n");
    EXPECT_EQ(log, Messages{});
    const std::vector<democore::TextLine>& lines = loadedLines();
    ASSERT_EQ(lines.size(), 4u);

    EXPECT_EQ(lines[0].scriptLine, 3);
    EXPECT_EQ(lines[0].kind, "title");
    EXPECT_EQ(lines[0].words, "Drellick Presents");
    EXPECT_EQ(lines[0].start, 4000);
    EXPECT_EQ(lines[0].length, 6000);
    // end() adds the fade to start and length: 4000 + 6000 + the default 2000 fade gives 12000,
    // and the second line's 18000 + 2000 + 500 gives 20500.
    EXPECT_EQ(lines[0].end(), 12000);
    EXPECT_EQ(lines[0].look.font, "traveling");
    EXPECT_EQ(lines[0].look.colour, Color3(0.1f, 0.1f, 0.1f));
    EXPECT_FALSE(lines[0].position.has_value());
    EXPECT_TRUE(lines[0].shown);

    EXPECT_EQ(lines[1].words, "snow is falling");
    ASSERT_TRUE(lines[1].position.has_value());
    EXPECT_EQ(*lines[1].position, Vector3(0.5f, -0.25f, 4.0f));
    EXPECT_EQ(lines[1].look.font, "textfont");
    EXPECT_EQ(lines[1].look.size, 0.01f);
    EXPECT_EQ(lines[1].look.fadeMs, 500);
    EXPECT_EQ(lines[1].look.colour, Color3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(lines[1].end(), 20500);

    EXPECT_EQ(lines[2].words, "a @ b");
    EXPECT_FALSE(lines[2].position.has_value());
    EXPECT_EQ(lines[2].look.fadeMs, 500);

    // The second text block starts over from the defaults, so fade is back to 2000 and size to
    // 0.004.
    EXPECT_EQ(lines[3].words, "café");
    EXPECT_EQ(lines[3].look.fadeMs, 2000);
    EXPECT_EQ(lines[3].look.size, 0.004f);
}

TEST_F(ScriptTest, AMistakeInATextLineCostsOnlyThatLineAndIsNamed) {
    struct Case {
        const char* line;
        std::string message;  // empty: none
        bool shown;
        bool placed;
    };
    const Case cases[] = {
        {"line soon 2000 snow", "bad start time \"soon\" for text \"snow\"", false, false},
        {"line -5 2000 snow", "bad start time \"-5\" for text \"snow\"", false, false},
        {"line 1000 long snow", "bad length \"long\" for text \"snow\"", false, false},
        {"line 1000 2000", "text line without words", false, false},
        {"line 1000", "bad length \"\" for text \"\"", false, false},
        {"verse 1000 2000 snow", "unknown text kind \"verse\" (title, line or credit) for text \"snow\"", false, false},
        {"line 1000 2000 snow @ 1 up 3", "cannot parse text position for text \"snow\": the seeded place is used", true,
         false},
        {"line 12s 2000 snow", "", true, false},  // numbers read as everywhere in the script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The script lines run: 1 "text", 2 "{", 3 "before", 4 the case line, 5 "after".
        const Messages log = load("text\n{\n    line 0 1000 before\n    " + std::string(c.line) +
                                  "\n    line 5000 1000 after\n}\n");
        EXPECT_EQ(log, c.message.empty() ? Messages{} : Messages{error(4, c.message)});
        const std::vector<democore::TextLine>& lines = loadedLines();
        ASSERT_EQ(lines.size(), 3u);  // the broken line keeps its turn
        EXPECT_EQ(lines[1].shown, c.shown);
        EXPECT_EQ(lines[1].position.has_value(), c.placed);
        EXPECT_TRUE(lines[0].shown && lines[2].shown);
        EXPECT_EQ(lines[2].words, "after");
    }
}

// A setting that fails keeps the value it had, here the default, so the one text line still
// carries the full default look. A negative size or fade counts as a failure, and so do a colour
// with two numbers and an empty font.
TEST_F(ScriptTest, TextSettingsThatFailKeepTheirValueAndUnknownOnesAreNamed) {
    const Messages log = load(
        "text\n{\n"
        "    size = big\n"
        "    size = -1\n"
        "    fade = -10\n"
        "    colour = 1 0\n"
        "    font =\n"
        "    glow = 3\n"
        "    line 0 1000 words\n"
        "}\n");
    EXPECT_EQ(log, (Messages{error(3, "cannot parse text size"), error(4, "cannot parse text size"),
                             error(5, "cannot parse text fade"), error(6, "cannot parse text colour"),
                             error(7, "cannot parse text font"), error(8, "unknown symbol \"glow\"")}));
    ASSERT_EQ(loadedLines().size(), 1u);
    // A default-built TextLook supplies the expected defaults, so the test does not repeat their
    // numbers.
    const democore::TextLook look;
    EXPECT_EQ(loadedLines()[0].look.size, look.size);
    EXPECT_EQ(loadedLines()[0].look.fadeMs, look.fadeMs);
    EXPECT_EQ(loadedLines()[0].look.colour, look.colour);
    EXPECT_EQ(loadedLines()[0].look.font, look.font);
}

// With a production of kind kPoemDiskProduction, the text block is refused with one error on its
// header line and no text lines are kept. The namespace block after it still loads.
TEST_F(ScriptTest, TheWordsBelongToTheDemoAndAnUnreadableScriptKeepsThem) {
    load("text\n{\n    line 0 1000 kept\n}\n");
    RecordingProduction disk{democore::kPoemDiskProduction};
    EXPECT_EQ(load("text\n{\n    line 0 1000 refused\n}\nnamespace a\n{\n    float x = 1\n}\n", disk),
              Messages{error(1, "text not supported in this prod type")});
    EXPECT_TRUE(loadedLines().empty());
    EXPECT_EQ(democore::Params::instance().getFloat("a", "x"), 1.0f);

    load("text\n{\n    line 0 1000 kept\n}\n");
    // With script.txt removed, the loader has nothing to read, and the lines from the previous
    // load stay in place.
    std::remove("script.txt");
    democore::ScriptLoader loader;
    loader.load("script.txt", production);
    ASSERT_EQ(loadedLines().size(), 1u);
    EXPECT_EQ(loadedLines()[0].words, "kept");
}

}  // namespace
