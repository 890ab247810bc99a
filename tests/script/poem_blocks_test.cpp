// The poem disk's blocks: poem and songinfo.
#include <gtest/gtest.h>

#include <algorithm>

#include "script_fixture.h"

using Messages = std::vector<std::string>;

namespace {
// Fixture for the poem-disk blocks. It reuses ScriptTest's store resets and load helpers, but
// loads into its own production built with the poem-disk type, so poem and songinfo blocks are
// accepted and handed over.
class PoemBlocksTest : public ScriptTest {
protected:
    // A fresh recorder for each test, so poems and songs start empty. The inherited `production`
    // keeps the default demo type and is what the refusal test loads into.
    RecordingProduction disk{democore::kPoemDiskProduction};
};
}  // namespace

TEST_F(PoemBlocksTest, PoemKeepsItsCaseAndStylesItsWords) {
    // The title is rebuilt from its tokens, so the run of spaces in "The   Winter Sea" collapses
    // to single spaces. Filename, title and word names keep their case.
    const Messages log = load(
        "poem\n{\n"
        "filename = Talvi.txt\n"
        "title = The   Winter Sea\n"
        "word Meri z 2.5\n"
        "word Meri alpha 0.5\n"
        "word Jää color 0.2 0.4 1\n"
        "word lumi glow 3\n"  // an unknown property is ignored
        "colour = red\n"      // so is any other line
        "}\n",
        disk);
    // The summary is logged once the block closes, with title before filename whatever order the
    // block gave them. The ignored lines leave no message.
    EXPECT_EQ(log, (Messages{"reading poem: ", "    title = The Winter Sea", "    filename = Talvi.txt"}));
    ASSERT_EQ(disk.poems.size(), 1u);
    const poemdisk::PoemDescription& poem = disk.poems[0];
    EXPECT_EQ(poem.filename, "Talvi.txt");
    EXPECT_EQ(poem.title, "The Winter Sea");
    ASSERT_EQ(poem.styles.size(), 2u);
    const poemdisk::WordStyle& meri = poem.styles.at("Meri");
    EXPECT_EQ(meri.depth, 2.5f);
    EXPECT_EQ(meri.alpha, 0.5f);
    // topScale was never given, so it keeps its default of 1. The colour likewise stays white.
    EXPECT_EQ(meri.topScale, 1.0f);
    EXPECT_EQ(meri.colour, Color3(1, 1, 1));
    EXPECT_EQ(poem.styles.at("Jää").colour, Color3(0.2f, 0.4f, 1));
}

TEST_F(PoemBlocksTest, BadWordValuesAreLoggedAndSetAsZero) {
    const Messages log = load(
        "poem\n{\n"
        "word a z deep\n"     // 3
        "word a alpha\n"      // 4
        "word b color 1 x\n"  // 5: g fails, b is missing
        "}\n",
        disk);
    // Value errors are logged while the body is read, so they come before the summary lines
    // written at the closing brace.
    EXPECT_EQ(log, (Messages{error(3, "cannot parse word z"), error(4, "cannot parse word alpha"),
                             error(5, "cannot parse word color g"), error(5, "cannot parse word color b"),
                             "reading poem: ", "    title = ", "    filename = "}));
    ASSERT_EQ(disk.poems.size(), 1u);
    const auto& styles = disk.poems[0].styles;
    EXPECT_EQ(styles.at("a").depth, 0.0f);
    EXPECT_EQ(styles.at("a").alpha, 0.0f);
    EXPECT_EQ(styles.at("b").colour, Color3(1, 0, 0));
}

TEST_F(PoemBlocksTest, SongInfosArriveInScriptOrder) {
    // The second block only has a title, so its filename and composer are logged empty.
    const Messages log = load(
        "songinfo\n{\nfilename = Song1.ogg\ntitle = First   Light\ncomposer = Aalto\n}\n"
        "songinfo\n{\ntitle = Second\n}\n",
        disk);
    EXPECT_EQ(log, (Messages{"reading song info: ", "    title = First Light", "    filename = Song1.ogg",
                             "    composer = Aalto", "reading song info: ", "    title = Second",
                             "    filename = ", "    composer = "}));
    ASSERT_EQ(disk.songs.size(), 2u);
    EXPECT_EQ(disk.songs[0].composer, "Aalto");
    EXPECT_EQ(disk.songs[1].title, "Second");
}

TEST_F(PoemBlocksTest, AMissingBraceHandsNothingOverAndAMissingCloseStillDoes) {
    EXPECT_EQ(load("poem\ntitle = x\n", disk), Messages{error(2, "poem must start with {")});
    EXPECT_EQ(load("songinfo\n", disk), Messages{error(1, "songinfo must start with {")});
    EXPECT_TRUE(disk.poems.empty());
    EXPECT_TRUE(disk.songs.empty());
    // With no closing brace the block still reaches the production, holding whatever was read up
    // to the end of the script.
    load("poem\n{\ntitle = Open ended", disk);
    ASSERT_EQ(disk.poems.size(), 1u);
    EXPECT_EQ(disk.poems[0].title, "Open ended");
}

// The plain fixture's production has the demo type. Both block kinds get the same refusal and are
// skipped through their "}", so the namespace after them still loads.
TEST_F(ScriptTest, TheDemoRefusesPoemBlocksAndGoesOnAfterTheirClosingLine) {
    const Messages log = load(
        "poem\n{\ntitle = x\n}\n"
        "songinfo\n{\ntitle = y\n}\n"
        "namespace n\n{\nint i = 1\n}\n");
    EXPECT_EQ(log, (Messages{error(1, "poems are not supported in this prod type"),
                             error(5, "poems are not supported in this prod type")}));
    EXPECT_TRUE(production.poems.empty());
    EXPECT_EQ(params.getInt("n", "i"), 1);
}

TEST_F(PoemBlocksTest, AScriptCutInsideAPoemSaysSoAndKeepsWhatCameBefore) {
    const std::string whole =
        "songinfo\n{\nfilename = a.ogg\ntitle = Harbour Light\n}\n"
        "poem\n{\nfilename = one.txt\ntitle = One\n}\n"
        "poem\n{\nfilename = two.txt\ntitle = Two\n}\n";
    const Messages log = load(whole.substr(0, whole.rfind("title = Two")), disk);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), error(13, "the script ends inside the poem block, its \"}\" is missing")), 1)
        << testing::PrintToString(log);
    ASSERT_EQ(disk.poems.size(), 2u);
    EXPECT_EQ(disk.poems[0].title, "One");
    EXPECT_EQ(disk.songs.size(), 1u);
}

TEST_F(PoemBlocksTest, AnEmptyScriptSaysSo) {
    // Nothing at all, lines of blanks and a lone comment line each leave no script lines. Each
    // gives a single message between the framing lines.
    for (const char* text : {"", "\n   \n\t\n", "; only a comment\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        const Messages log = load(text, disk);
        ASSERT_EQ(log.size(), 1u);
        // rfind from position 0 tests that the message starts with "script ".
        EXPECT_EQ(log[0].rfind("script ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find(" is empty: nothing to load"), std::string::npos) << log[0];
        EXPECT_TRUE(disk.poems.empty());
    }
}
