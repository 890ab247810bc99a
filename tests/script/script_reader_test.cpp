/*
 * Exercises ScriptLoader's reading stage on its own, without parsing blocks. readFile turns a file
 * into numbered lines, dropping comment regions, comment lines and blank lines. nextLine then
 * hands those lines out as space-separated tokens, lower-casing them on request. The fixture
 * writes text to a file and returns the loader that read it. The tests check which physical line
 * numbers survive, how tokens split, which line parseError names, where skipBlock stops, and that
 * a failed open keeps the earlier lines.
 */
#include <gtest/gtest.h>

#include "script_fixture.h"

using democore::ScriptLoader;
using Tokens = ScriptLoader::Tokens;

namespace {

class ScriptReaderTest : public ScriptTest {
protected:
    // Returns the loader by value so each test can go on to call nextLine, skipBlock or parseError
    // on it.
    ScriptLoader read(const std::string& text) {
        writeFile("reader.txt", text);
        ScriptLoader loader;
        EXPECT_TRUE(loader.readFile("reader.txt"));
        return loader;
    }
    // Collects the physical line number of each kept line, so the gaps show which lines were
    // dropped.
    static std::vector<int> numbers(const ScriptLoader& loader) {
        std::vector<int> result;
        for (const auto& line : loader.lines()) result.push_back(line.number);
        return result;
    }
};

}  // namespace

TEST_F(ScriptReaderTest, CommentRegionsAndCommentLinesAreDroppedKeepingPhysicalLineNumbers) {
    const ScriptLoader loader = read(
        "/* starts here\n"               // 1
        "inside the comment\n"           // 2
        "*/ ends here\n"                 // 3
        "kept\n"                         // 4
        "\n"                             // 5
        "; a comment\n"                  // 6
        "# another\n"                    // 7
        "  # indented: not a comment\n"  // 8
        "x /* not a marker here\n"       // 9
        "/\n"                            // 10
        "*\n"                            // 11
        "last line without LF");         // 12
    EXPECT_EQ(numbers(loader), (std::vector<int>{4, 8, 9, 10, 11, 12}));
    EXPECT_EQ(loader.lines()[0].text, "kept");
    EXPECT_EQ(loader.lines()[3].text, "/");
    EXPECT_EQ(loader.lines()[4].text, "*");
}

TEST_F(ScriptReaderTest, CommentMarkersAreTestedEvenInsideAComment) {
    // A second "/*" inside a comment does not nest: the first "*/" closes it.
    const ScriptLoader loader = read("/*\n/* again\n*/\nafter\n*/ stray close\nend\n");
    EXPECT_EQ(numbers(loader), (std::vector<int>{4, 6}));
}

TEST_F(ScriptReaderTest, SemicolonsAndTabsVanishWithoutSeparatingTokens) {
    ScriptLoader loader = read("  x = 1; # note;\na\tb\n\t\n   \r\nvalue = 3;\r\n");
    ASSERT_EQ(numbers(loader), (std::vector<int>{1, 2, 4, 5}));  // the TAB-only line leaves nothing
    EXPECT_EQ(loader.lines()[0].text, "  x = 1 # note");
    EXPECT_EQ(loader.lines()[2].text, "   ");  // spaces only: kept, but yields no token

    Tokens tokens;
    ASSERT_TRUE(loader.nextLine(tokens, false));
    EXPECT_EQ(tokens, (Tokens{"x", "=", "1", "#", "note"}));
    ASSERT_TRUE(loader.nextLine(tokens, false));
    // The tab between "a" and "b" is removed rather than turned into a space, so they join into
    // one token.
    EXPECT_EQ(tokens, (Tokens{"ab"}));
    ASSERT_TRUE(loader.nextLine(tokens, false));  // passes over the blank line
    EXPECT_EQ(tokens, (Tokens{"value", "=", "3"}));
    EXPECT_FALSE(loader.nextLine(tokens, false));
    // At the end nextLine returns false and does not clear the previous tokens.
    EXPECT_EQ(tokens, (Tokens{"value", "=", "3"}));  // untouched at the end
}

TEST_F(ScriptReaderTest, EqualsAndBracesAreTokensOnlyBetweenBlanks) {
    // Tokens split only on spaces, so "=" and braces that touch other text stay part of that
    // token.
    ScriptLoader loader = read("x=1 {a }\n");
    Tokens tokens;
    ASSERT_TRUE(loader.nextLine(tokens, false));
    EXPECT_EQ(tokens, (Tokens{"x=1", "{a", "}"}));
}

TEST_F(ScriptReaderTest, LowerCasingIsOnRequestAsciiOnlyAndPermanent) {
    // With lower-casing on, ASCII letters change but the non-ASCII byte passes through. The stored
    // line is rewritten too.
    ScriptLoader loader = read("Float SIZE = \xc4x\n");
    Tokens tokens;
    ASSERT_TRUE(loader.nextLine(tokens, true));
    EXPECT_EQ(tokens, (Tokens{"float", "size", "=", "\xc4x"}));
    EXPECT_EQ(loader.lines()[0].text, "float size = \xc4x");

    ScriptLoader asWritten = read("Float SIZE\n");
    ASSERT_TRUE(asWritten.nextLine(tokens, false));
    EXPECT_EQ(tokens, (Tokens{"Float", "SIZE"}));
}

TEST_F(ScriptReaderTest, ParseErrorNamesTheLineHandedOutLast) {
    ScriptLoader loader = read("one\n\n/*\n*/\ntwo\n   \n");
    LogCapture log;
    Tokens tokens;
    ASSERT_TRUE(loader.nextLine(tokens, false));
    loader.parseError("first");
    ASSERT_TRUE(loader.nextLine(tokens, false));
    EXPECT_FALSE(loader.nextLine(tokens, false));
    loader.parseError("after the end");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{error(1, "first"), error(5, "after the end")}));
}

TEST_F(ScriptReaderTest, SkipBlockStopsAfterTheClosingLineOrAtTheEnd) {
    // skipBlock reads through the line starting with "}", trailing text included. The lines it
    // reads are lower-cased as it goes.
    ScriptLoader loader = read("{\nA = 1\n} trailing\nNext\n");
    loader.skipBlock();
    Tokens tokens;
    ASSERT_TRUE(loader.nextLine(tokens, false));
    EXPECT_EQ(tokens, (Tokens{"Next"}));
    EXPECT_EQ(loader.lines()[1].text, "a = 1");  // skipped lines were lower-cased

    ScriptLoader unclosed = read("{\nbody\n");
    // With no closing line, skipBlock consumes the rest of the file.
    unclosed.skipBlock();
    EXPECT_FALSE(unclosed.nextLine(tokens, false));
}

TEST_F(ScriptReaderTest, UnopenableFileIsLoggedAndLeavesTheLinesAlone) {
    // After one successful read, a failed open logs, returns false and keeps the single line read
    // before.
    ScriptLoader loader = read("kept\n");
    LogCapture log;
    EXPECT_FALSE(loader.readFile("no/such/script.txt"));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"ScriptLoader::readFile() - cannot open file no/such/script.txt for reading!"});
    EXPECT_EQ(loader.lines().size(), 1u);
}
