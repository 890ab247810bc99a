// The demo's "markers" block: named moments read with their case, in time order, and what a
// mistake in one line costs.
#include <gtest/gtest.h>

#include "script/loaded_script.h"
#include "script_fixture.h"

using Messages = std::vector<std::string>;
using democore::Marker;

namespace {

const std::vector<Marker>& loadedMarkers() { return democore::LoadedScript::latest().markers; }

// Names in the order the loaded list holds them, which the checks below take as time order.
std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const Marker& marker : loadedMarkers()) result.push_back(marker.name);
    return result;
}

// Case is kept, a tab is deleted so "First\tSnow" becomes "FirstSnow", ";" is dropped and runs of
// spaces collapse. The second block's marker joins the same list with its own line, 9.
TEST_F(ScriptTest, MarkersKeepTheirCaseAndWordsAndTwoBlocksMakeOneList) {
    const Messages log = load(
        "markers\n{\n"
        "    0 Intro\n"
        "\t16000 First\tSnow;\n"  // tabs and ";" vanish: the tab glues two words
        "    48000 first   snow\n"
        "}\n"
        "markers\n{\n"
        "    80000 the hush\n"
        "}\n");
    EXPECT_EQ(log, Messages{});
    EXPECT_EQ(loadedMarkers(), (std::vector<Marker>{
                                   {0, "Intro", 3}, {16000, "FirstSnow", 4}, {48000, "first snow", 5}, {80000, "the hush", 9}}));
}

TEST_F(ScriptTest, AMistakeInAMarkerLineIsNamedAndCostsOnlyThatLine) {
    struct Case {
        const char* line;
        std::string message;  // empty: none
        std::vector<std::string> kept;
    };
    // A time already taken drops the later line and names the earlier one's line. A marker written
    // out of order is reported but kept and sorted in, so "early" comes first.
    const Case cases[] = {
        {"5000 middle", "", {"before", "middle", "after"}},
        {"5000s middle", "", {"before", "middle", "after"}},  // numbers read as everywhere in the script
        {"soon middle", "bad marker time \"soon\" for marker \"middle\"", {"before", "after"}},
        {"-5 middle", "bad marker time \"-5\" for marker \"middle\"", {"before", "after"}},
        {"5000", "marker at 5000 has no name", {"before", "after"}},
        {"1000 again",
         "marker \"again\" at 1000 is left out: marker \"before\" on line 3 stands at that time",
         {"before", "after"}},
        {"1000 before", "marker \"before\" at 1000 is left out: marker \"before\" on line 3 stands at that time",
         {"before", "after"}},
        {"500 early",
         "marker \"early\" at 500 is written after marker \"before\" at 1000: markers are used in time order",
         {"early", "before", "after"}},
        {"70000 after", "", {"before", "after", "after"}},  // a name may come back (a chorus)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Messages log = load("markers\n{\n    1000 before\n    " + std::string(c.line) + "\n    90000 after\n}\n");
        EXPECT_EQ(log, c.message.empty() ? Messages{} : Messages{error(4, c.message)});
        EXPECT_EQ(names(), c.kept);
    }
}

// An unclosed block keeps what it read and reports at its last line. A header without "{" loses
// its lines, and the "}" is then read as an unknown block.
TEST_F(ScriptTest, MarkersBelongToTheDemoAndABlockWithoutItsEndIsNamed) {
    EXPECT_EQ(load("markers\n{\n    1000 kept\n"),
              Messages{error(3, "the script ends inside the markers block, its \"}\" is missing")});
    EXPECT_EQ(names(), std::vector<std::string>{"kept"});

    EXPECT_EQ(load("markers\n    1000 lost\n}\n"),
              (Messages{error(2, "markers must start with {"), error(3, "unknown block = }")}));
    EXPECT_TRUE(loadedMarkers().empty());

    RecordingProduction disk{democore::kPoemDiskProduction};
    EXPECT_EQ(load("markers\n{\n    1000 refused\n}\n", disk),
              Messages{error(1, "markers not supported in this prod type")});
    EXPECT_TRUE(loadedMarkers().empty());
}

// markerName drops ";", turns a tab into a space, collapses spaces and trims, so a name made only
// of those comes out empty.
TEST(MarkerName, TypedNamesAreCleanedAsTheReaderWouldReadThemBack) {
    EXPECT_EQ(democore::markerName("  the   Hush "), "the Hush");
    EXPECT_EQ(democore::markerName("a;b\tc"), "ab c");
    EXPECT_EQ(democore::markerName(" ; \t "), "");
}

}  // namespace
