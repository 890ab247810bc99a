// A marker added while the production runs is written into the script as the file stands on
// disk: one line more in its markers block, in time order, every other byte kept, the file
// replaced at once; a block is made when there is none. The next load reads it back.
#include <gtest/gtest.h>

#include <filesystem>

#include "script/loaded_script.h"
#include "script/marker_save.h"
#include "script_fixture.h"
#include "support/read_file.h"

namespace fs = std::filesystem;
using democore::Marker;

namespace {

// Every case inserts the same marker, 5000 "the hush", so each expected text shows where the line
// lands and how it is shaped. It goes in time order, with the indentation of the lines already in
// the block (a tab, two spaces, one space) and the file's own line end. It gets four spaces when
// there is no line to copy from.
TEST(MarkerLine, GoesIntoTheBlockInTimeOrderKeepingEveryOtherByte) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const std::string head = "/*\nmarkers\n{\n*/\n; markers\ntimeline\n{\n  velmora 0 9000 ; all\n}\n";
    const Case cases[] = {
        {"between two, indented as they are", head + "markers\n{\n\t0 intro\n\t9000 end\n}\n",
         head + "markers\n{\n\t0 intro\n\t5000 the hush\n\t9000 end\n}\n"},
        {"after the last, before the close", "markers\n{\n  0 intro ;x\n}\nnamespace a\n{\n}\n",
         "markers\n{\n  0 intro ;x\n  5000 the hush\n}\nnamespace a\n{\n}\n"},
        {"CR LF kept", "markers\r\n{\r\n    0 intro\r\n}\r\n", "markers\r\n{\r\n    0 intro\r\n    5000 the hush\r\n}\r\n"},
        {"an empty block", "markers\n{\n}\n", "markers\n{\n    5000 the hush\n}\n"},
        {"a block that runs to the end", "markers\n{\n 0 a", "markers\n{\n 0 a\n 5000 the hush\n"},
        {"the first of two blocks", "markers\n{\n}\nmarkers\n{\n 9 x\n}\n",
         "markers\n{\n    5000 the hush\n}\nmarkers\n{\n 9 x\n}\n"},
        {"no block: one at the end", "timeline\n{\n}\n", "timeline\n{\n}\n\nmarkers\n{\n    5000 the hush\n}\n"},
        {"no block, no last line end", "democonfig\n{\n}", "democonfig\n{\n}\n\nmarkers\n{\n    5000 the hush\n}\n"},
        {"a header missing its brace is no block", "markers\n0 intro\n",
         "markers\n0 intro\n\nmarkers\n{\n    5000 the hush\n}\n"},
        {"a comment left open is closed first", "/* notes\n", "/* notes\n*/\n\nmarkers\n{\n    5000 the hush\n}\n"},
        {"an empty script", "", "markers\n{\n    5000 the hush\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(democore::insertMarkerLine(c.before, Marker{5000, "the hush", 0}), c.after);
    }
}

// markers() reads LoadedScript::latest(), which a load fills and which addMarker also updates for
// the running demo.
class MarkerSaveTest : public ScriptTest {
protected:
    const std::vector<Marker>& markers() const { return democore::LoadedScript::latest().markers; }
};

TEST_F(MarkerSaveTest, AnAddedMarkerIsSavedInPlaceAtOnceAndReadBack) {
    const std::string script =
        "timeline\n{\n    velmora 0 60000\n}\n\nmarkers\n{\n    0   intro\n    48000 drift\n}\n";
    load(script);
    // A second name for the old file: replacing it by a rename leaves that one as it was.
    fs::remove("before.txt");
    fs::create_hard_link("script.txt", "before.txt");

    // The name is trimmed and its inner spaces collapsed, so the line reads "16000 first snow",
    // placed between 0 and 48000 with four spaces of indentation; the spacing inside "0   intro"
    // is left alone.
    const democore::MarkerAddResult added = democore::addMarker(16000, "  first   snow ");
    EXPECT_TRUE(added.added);
    EXPECT_TRUE(added.saved);
    EXPECT_EQ(added.message, "marker \"first snow\" at 16000 saved to script.txt");
    EXPECT_EQ(readFile("script.txt"),
              "timeline\n{\n    velmora 0 60000\n}\n\nmarkers\n{\n    0   intro\n    16000 first snow\n"
              "    48000 drift\n}\n");
    EXPECT_EQ(readFile("before.txt"), script);
    EXPECT_FALSE(fs::exists("script.txt.tmp"));
    // At once, before any reload: drawn and jumped to in this run.
    EXPECT_EQ(markers(), (std::vector<Marker>{{0, "intro", 8}, {16000, "first snow", 0}, {48000, "drift", 9}}));

    // The third Marker field matches the 1-based script line. Before the reload the added marker
    // has 0 and drift keeps 9; after it the new line is 9 and drift, pushed down one, is 10.
    EXPECT_EQ(load(readFile("script.txt")), std::vector<std::string>{});
    EXPECT_EQ(markers(), (std::vector<Marker>{{0, "intro", 8}, {16000, "first snow", 9}, {48000, "drift", 10}}));
}

TEST_F(MarkerSaveTest, AScriptWithoutMarkersGetsABlockThatReadsBack) {
    load("timeline\n{\n    velmora 0 60000\n}\n");
    ASSERT_TRUE(democore::addMarker(30000, "Hush").saved);
    EXPECT_EQ(load(readFile("script.txt")), std::vector<std::string>{});
    EXPECT_EQ(markers(), (std::vector<Marker>{{30000, "Hush", 8}}));
}

TEST_F(MarkerSaveTest, NoNameOrATakenTimeAddsNothingAndAnUnwritableScriptKeepsItForTheRun) {
    const std::string script = "markers\n{\n    1000 intro\n}\n";
    load(script);
    // A name of only spaces, ";" and a tab cleans to nothing and is refused; a time already held
    // is refused with the name of the marker there.
    for (const auto& [time, name, message] : {
             std::tuple{2000, std::string(" ;\t "), std::string("no marker added at 2000: it needs a name")},
             std::tuple{1000, std::string("again"), std::string("no marker added: marker \"intro\" already stands at 1000")},
         }) {
        const democore::MarkerAddResult result = democore::addMarker(time, name);
        EXPECT_FALSE(result.added);
        EXPECT_EQ(result.message, message);
    }
    EXPECT_EQ(readFile("script.txt"), script);
    EXPECT_EQ(markers().size(), 1u);

    fs::remove("script.txt");
    // With the script gone the marker is still added for this run, the message gives the line to
    // copy by hand, and no new script.txt is made.
    const democore::MarkerAddResult kept = democore::addMarker(3000, "late");
    EXPECT_TRUE(kept.added);
    EXPECT_FALSE(kept.saved);
    EXPECT_EQ(kept.message,
              "marker \"late\" at 3000 not saved: script.txt cannot be read now; for this run only: copy the line "
              "\"3000 late\" into its markers block");
    EXPECT_FALSE(fs::exists("script.txt"));
    EXPECT_EQ(markers().size(), 2u);
}

}  // namespace
