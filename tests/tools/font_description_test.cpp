// The baked fonts, read the way the engine reads them: every line lower-cased, split at
// whitespace, each value taken by position from after its "=".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "picture_writer.h"
#include "tool_support.h"

namespace {

// One description line's whitespace-separated tokens: the line kind first, then key=value tokens,
// so index 1 is the first field. For "char id=65 x=3", key(1) is "id" and number(1) is 65; stoi
// throws if a value is not numeric.
struct Line {
    std::vector<std::string> tokens;
    std::string key(std::size_t i) const { return tokens[i].substr(0, tokens[i].find('=')); }
    int number(std::size_t i) const { return std::stoi(tokens[i].substr(tokens[i].find('=') + 1)); }
};

// Lower-cases each whole line, so "lineHeight" is compared as "lineheight" and quoted file names
// are lower-cased too; blank lines are dropped, so every kept Line has a tokens[0]. A missing file
// yields an empty vector.
std::vector<Line> readDescription(const std::string& path) {
    std::ifstream in(path);
    std::vector<Line> lines;
    std::string text;
    while (std::getline(in, text)) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        std::istringstream words(text);
        Line line;
        for (std::string word; words >> word;) line.tokens.push_back(word);
        if (!line.tokens.empty()) lines.push_back(line);
    }
    return lines;
}

// Only the fields the ink check reads: position, size and advance.
struct Glyph {
    int x, y, width, height, xadvance;
};

struct FontCase {
    const char* description;
    const char* page;
};

class BakedFontTest : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override {
        lines_ = readDescription(tooltest::dataDir() + "/fonts/" + GetParam().description);
        // An assertion failure in SetUp skips the test body, so no test indexes into an empty
        // description.
        ASSERT_FALSE(lines_.empty()) << "missing or empty " << GetParam().description;
    }
    // Returns pointers into lines_, valid only while lines_ is not changed.
    std::vector<const Line*> linesOf(const std::string& kind) const {
        std::vector<const Line*> found;
        for (const Line& line : lines_) {
            if (line.tokens[0] == kind) found.push_back(&line);
        }
        return found;
    }
    std::vector<Line> lines_;
};

TEST_P(BakedFontTest, LinesComeInTheOrderTheParserNeeds) {
    std::vector<std::string> kinds;
    for (const Line& line : lines_) {
        // Collapses runs of one kind, so info, common, page, chars, 224 char lines, kernings and n
        // kerning lines reduce to seven entries; a kind that reappears after another adds an extra
        // entry and fails the comparison.
        if (kinds.empty() || kinds.back() != line.tokens[0]) kinds.push_back(line.tokens[0]);
    }
    // "common" before the first "char": the page size applies only to glyphs read after it.
    const std::vector<std::string> expected = {"info", "common", "page", "chars", "char", "kernings", "kerning"};
    EXPECT_EQ(kinds, expected);
}

TEST_P(BakedFontTest, CommonAndPageDescribeThePagePicture) {
    const auto common = linesOf("common");
    ASSERT_EQ(common.size(), 1u);
    const std::vector<std::string> keys = {"lineheight", "base", "scalew", "scaleh", "pages"};
    // Keys are checked by position because the engine takes each value by position, not by name.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(common[0]->key(i + 1), keys[i]);
    const int base = common[0]->number(2);
    EXPECT_GT(base, 0);
    // number(1) is lineheight and number(2) is base: a line must be at least as tall as its
    // baseline, and number(5) requires exactly one page.
    EXPECT_GE(common[0]->number(1), base);
    EXPECT_EQ(common[0]->number(5), 1);

    const auto page = linesOf("page");
    ASSERT_EQ(page.size(), 1u);
    // tokens[2] is the file= token that follows "page" and the id token.
    EXPECT_EQ(page[0]->tokens[2], std::string("file=\"") + GetParam().page + "\"");
    datatools::Picture picture;
    ASSERT_TRUE(datatools::readPicture(tooltest::graphicsPath(GetParam().page), 4, picture));
    EXPECT_EQ(common[0]->number(3), picture.width);
    EXPECT_EQ(common[0]->number(4), picture.height);
    EXPECT_EQ(picture.width, picture.height);
    // w & (w - 1) clears the lowest set bit, so it is zero only for a single set bit: 256 & 255 is
    // 0, 300 & 299 is 296.
    EXPECT_EQ(picture.width & (picture.width - 1), 0) << "page side must be a power of two";
}

TEST_P(BakedFontTest, EveryByteFrom32To255HasOneCompleteCharLine) {
    const auto chars = linesOf("chars");
    ASSERT_EQ(chars.size(), 1u);
    const auto glyphs = linesOf("char");
    EXPECT_EQ(chars[0]->number(1), static_cast<int>(glyphs.size()));
    const std::vector<std::string> fields = {"id",      "x",       "y",        "width", "height",
                                             "xoffset", "yoffset", "xadvance", "page",  "chnl"};
    std::set<int> ids;
    for (const Line* line : glyphs) {
        // Exactly "char" plus the ten fields, in the order listed.
        ASSERT_EQ(line->tokens.size(), fields.size() + 1) << line->tokens[1];
        for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(line->key(i + 1), fields[i]);
        EXPECT_TRUE(ids.insert(line->number(1)).second) << "duplicate id " << line->number(1);
        EXPECT_GT(line->number(8), 0) << "glyph " << line->number(1) << " does not advance";
    }
    std::set<int> expected;
    for (int id = 32; id <= 255; ++id) expected.insert(id);
    // Exactly the ids 32 to 255, which is 224 glyphs, with none missing and none extra.
    EXPECT_EQ(ids, expected);
}

TEST_P(BakedFontTest, GlyphRectanglesHoldTheirInkAndNothingElseDoes) {
    datatools::Picture page;
    ASSERT_TRUE(datatools::readPicture(tooltest::graphicsPath(GetParam().page), 4, page));
    // One flag per page pixel, marking the pixels covered by some glyph's rectangle; used both to
    // find overlaps and to find alpha outside every glyph.
    std::vector<char> claimed(static_cast<std::size_t>(page.width) * page.height, 0);
    for (const Line* line : linesOf("char")) {
        const int id = line->number(1);
        const Glyph g{line->number(2), line->number(3), line->number(4), line->number(5), line->number(8)};
        // 32 and 160 are the space and the no-break space, which must have zero area.
        if (id == 32 || id == 160) {
            EXPECT_EQ(g.width * g.height, 0) << "a blank has no ink";
            continue;
        }
        ASSERT_GT(g.width, 0) << id;
        ASSERT_GE(g.x, 0);
        ASSERT_GE(g.y, 0);
        ASSERT_LE(g.x + g.width, page.width) << id;
        ASSERT_LE(g.y + g.height, page.height) << id;
        int ink = 0;
        for (int y = g.y; y < g.y + g.height; ++y) {
            for (int x = g.x; x < g.x + g.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * page.width + x;
                EXPECT_EQ(claimed[i], 0) << "glyph " << id << " overlaps another at " << x << "," << y;
                claimed[i] = 1;
                // Pixels are four bytes each and byte 3 is alpha; a pixel counts as ink above 128.
                ink += page.bytes[i * 4 + 3] > 128;
            }
        }
        EXPECT_GT(ink, 0) << "glyph " << id << " points at an empty part of the page";
    }
    // White on transparent: no colour anywhere, no alpha outside the glyphs.
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        // The page must be pure white everywhere, so glyph shapes are carried by alpha alone.
        ASSERT_EQ(page.bytes[i * 4], 255);
        ASSERT_EQ(page.bytes[i * 4 + 1], 255);
        ASSERT_EQ(page.bytes[i * 4 + 2], 255);
        if (!claimed[i]) {
            ASSERT_EQ(page.bytes[i * 4 + 3], 0) << "stray ink at pixel " << i;
        }
    }
}

TEST_P(BakedFontTest, KerningPairsReferToKnownGlyphs) {
    const auto header = linesOf("kernings");
    ASSERT_EQ(header.size(), 1u);
    const auto pairs = linesOf("kerning");
    EXPECT_EQ(header[0]->number(1), static_cast<int>(pairs.size()));
    std::map<std::pair<int, int>, int> amounts;
    for (const Line* line : pairs) {
        ASSERT_EQ(line->key(1), "first");
        ASSERT_EQ(line->key(2), "second");
        ASSERT_EQ(line->key(3), "amount");
        EXPECT_TRUE(line->number(1) >= 32 && line->number(1) <= 255);
        EXPECT_TRUE(line->number(2) >= 32 && line->number(2) <= 255);
        // A zero amount is rejected as a pair that changes nothing.
        EXPECT_NE(line->number(3), 0);
        amounts[{line->number(1), line->number(2)}] = line->number(3);
    }
    // The classic pair: V tucks under A.
    ASSERT_TRUE(amounts.count({'A', 'V'}));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_LT((amounts[{'A', 'V'}]), 0);
}

INSTANTIATE_TEST_SUITE_P(ProductionFonts, BakedFontTest,
                         ::testing::Values(FontCase{"testi.fnt", "testi_0.png"}, FontCase{"testi2.fnt", "testi2_0.png"},
                                           FontCase{"corona.fnt", "corona_0.png"},
                                           FontCase{"traveling.fnt", "traveling_0.png"}),
                         [](const auto& info) {
                             std::string name = info.param.description;
                             // Names each instance by the description file's stem, so "testi.fnt"
                             // becomes "testi", a valid test name.
                             return name.substr(0, name.find('.'));
                         });

// Bytes above 127 are Latin-1: "ä" (228) is drawn from the glyph of U+00E4, so it is an "a" with
// more ink above it, as wide as the "a".
TEST(BakedFontLatin1, UmlautGlyphIsAnAWithDotsAbove) {
    // Reads one production font directly, outside the parameterised suite.
    const auto lines = readDescription(tooltest::dataDir() + "/fonts/traveling.fnt");
    std::map<int, const Line*> glyphs;
    for (const Line& line : lines) {
        if (line.tokens[0] == "char") glyphs[line.number(1)] = &line;
    }
    // 'a' is byte 97; both glyphs must be present before they are dereferenced below.
    ASSERT_TRUE(glyphs.count('a') && glyphs.count(228));
    const Line& a = *glyphs['a'];
    const Line& umlaut = *glyphs[228];
    EXPECT_EQ(umlaut.number(8), a.number(8));  // same advance
    EXPECT_LT(umlaut.number(7), a.number(7));  // starts higher
    EXPECT_GT(umlaut.number(5), a.number(5));  // and is taller
}

}  // namespace
