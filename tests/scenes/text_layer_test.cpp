// The scene's text: the script's lines, their seeded placement, places of their own and fades.
#include "scenes/text_layer.h"

#include <gtest/gtest.h>

#include "math/random.h"
#include "scenes/text_placement.h"

namespace democore {
namespace {

// No look, position or shown flag is set, so the TextLine defaults apply to all of them.
TextLine line(std::string words, int start, int length) {
    TextLine text;
    text.kind = "line";
    text.words = std::move(words);
    text.start = start;
    text.length = length;
    return text;
}

std::vector<TextLine> manyLines(int count) {
    std::vector<TextLine> lines;
    for (int i = 0; i < count; ++i) lines.push_back(line("line " + std::to_string(i), 1000 * i, 2000));
    return lines;
}

// The shared generator is reseeded first, so equal seeds and lines give equal layouts; the font is
// set before placing because setFont drops any items already added.
TextLayer place(std::uint32_t seed, const std::vector<TextLine>& lines) {
    demomath::seed(seed);
    TextLayer layer;
    layer.setFont("traveling");
    placeTextLines(layer, lines);
    return layer;
}

TEST(TextPlacement, FollowsTheDrawOrderAndKeepsTheLook) {
    // Replays the generator by hand: per line a, b, d for the position, then the two spins.
    demomath::seed(2016);
    std::vector<Vector3> expected;
    std::vector<float> spinA;
    for (int i = 0; i < 2; ++i) {
        const float a = demomath::randomBetween(-0.1f, -3.0f);
        const float b = demomath::randomBetween(-2.0f, 2.0f);
        const float d = demomath::randomBetween(-3.0f, 1.0f);
        // Each draw is halved and z is shifted by 5: a in [-3, -0.1] gives z in [3.5, 4.95], d in
        // [-3, 1] gives x in [-1.5, 0.5], and b gives y in [-1, 1], the bounds the next test
        // checks.
        expected.push_back({d * 0.5f, b * 0.5f, a * 0.5f + 5.0f});
        spinA.push_back(demomath::randomBetween(-10.0f, 10.0f));
        // The second spin is not checked here, but it is drawn so that the next line's draws line
        // up.
        demomath::randomBetween(-5.0f, 5.0f);
    }
    std::vector<TextLine> lines = manyLines(2);
    lines[1].look.font = "textfont";
    lines[1].look.size = 0.01f;
    lines[1].look.colour = Color3(1.0f, 0.5f, 0.0f);
    lines[1].scriptLine = 42;
    const TextLayer layer = place(2016, lines);
    ASSERT_EQ(layer.items().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // Exact float equality holds because the placement makes the same draws in the same order.
        EXPECT_EQ(layer.items()[i]->position, expected[i]) << i;
        EXPECT_EQ(layer.items()[i]->spinA, spinA[i]) << i;
    }
    const TextItem& second = *layer.items()[1];
    EXPECT_EQ(second.font, "textfont");
    EXPECT_EQ(second.size, 0.01f);
    EXPECT_EQ(second.colour, Color3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(second.scriptLine, 42);
    EXPECT_EQ(second.words, "line 1");
}

TEST(TextPlacement, SameSeedSamePlacesInFrontOfTheCamera) {
    const std::vector<TextLine> lines = manyLines(92);
    const TextLayer first = place(77, lines);
    const TextLayer again = place(77, lines);
    const TextLayer other = place(78, lines);
    int differing = 0;
    for (std::size_t i = 0; i < first.items().size(); ++i) {
        const Vector3& p = first.items()[i]->position;
        EXPECT_EQ(p, again.items()[i]->position) << i;
        EXPECT_EQ(first.items()[i]->spinB, again.items()[i]->spinB) << i;
        // Counts the lines that land somewhere else under seed 78; all 92 must move.
        if (!(p == other.items()[i]->position)) ++differing;
        // In front of the text camera at z = 8, within its view.
        EXPECT_GE(p.x, -1.5f);
        EXPECT_LE(p.x, 0.5f);
        EXPECT_GE(p.y, -1.0f);
        EXPECT_LE(p.y, 1.0f);
        EXPECT_GE(p.z, 3.5f);
        EXPECT_LE(p.z, 4.95f);
    }
    EXPECT_EQ(differing, 92);
}

// Fixing one line's place, or breaking its time, must not move any other line.
TEST(TextPlacement, APlaceOfItsOwnOrAHiddenLineMovesNoOtherLine) {
    const std::vector<TextLine> lines = manyLines(5);
    const TextLayer seeded = place(9, lines);

    std::vector<TextLine> placed = lines;
    placed[1].position = Vector3(0.25f, -0.5f, 4.0f);
    std::vector<TextLine> broken = lines;
    broken[2].shown = false;

    const TextLayer withPlace = place(9, placed);
    const TextLayer withoutOne = place(9, broken);
    ASSERT_EQ(withPlace.items().size(), 5u);
    ASSERT_EQ(withoutOne.items().size(), 4u);
    for (std::size_t i = 0; i < 5; ++i) {
        const Vector3 expected = i == 1 ? Vector3(0.25f, -0.5f, 4.0f) : seeded.items()[i]->position;
        EXPECT_EQ(withPlace.items()[i]->position, expected) << i;
        EXPECT_EQ(withPlace.items()[i]->spinB, seeded.items()[i]->spinB) << i;
    }
    for (std::size_t i : {0u, 1u, 3u, 4u}) {
        const TextItem& item = *withoutOne.items()[i < 2 ? i : i - 1];
        EXPECT_EQ(item.words, lines[i].words);
        EXPECT_EQ(item.position, seeded.items()[i]->position) << i;
    }
    // And the generator stands where it stood, for whatever draws after the text.
    place(9, lines);
    // Draws one value after placing the full list; after placing the list with a hidden line, the
    // next draw must be the same, so the generator ends in the same state either way.
    const float after = demomath::uniform();
    place(9, broken);
    EXPECT_EQ(demomath::uniform(), after);
}

TEST(TextPlacement, WordsBecomeTheFontsBytesAndCharactersBeyondItAreProblems) {
    // The second line holds the same three-byte UTF-8 character twice.
    std::vector<TextLine> lines = {line("café", 0, 1000), line("a \xE2\x86\x92 b \xE2\x86\x92", 0, 1000)};
    lines[1].scriptLine = 7;
    TextLayer layer;
    const std::vector<ScriptParseError> problems = placeTextLines(layer, lines);
    ASSERT_EQ(layer.items().size(), 2u);
    // The item text carries the font's one-byte form of the character, while words keeps the
    // script's UTF-8.
    EXPECT_EQ(layer.items()[0]->text, "caf\xE9");
    EXPECT_EQ(layer.items()[0]->words, "café");
    // Each character the font lacks is dropped, and the spaces around it remain.
    EXPECT_EQ(layer.items()[1]->text, "a  b ");
    ASSERT_EQ(problems.size(), 1u);  // the arrow, once
    // The problem carries the TextLine's scriptLine, 7, and is reported once even though the
    // character appears twice.
    EXPECT_EQ(problems[0].line, 7);
    EXPECT_EQ(problems[0].message, "the font \"traveling\" has no \"\xE2\x86\x92\" for text \"a \xE2\x86\x92 b \xE2\x86\x92\"");
}

TEST(TextLayer, SettingTheFontDropsTheItems) {
    TextLayer layer;
    layer.setFont("a");
    layer.add("x", {}, 1.0f, {}, 0, 10);
    layer.setFont("b");
    EXPECT_EQ(layer.fontName(), "b");
    EXPECT_TRUE(layer.items().empty());
}

// A moment in ms, whether the item should be active then, and its expected alpha if it is.
struct FadeCase {
    int t;
    bool active;
    float alpha;
};

// Fade-in happens within the 2000 ms length and fade-out after it, and the active span includes
// both ends: with a 2000 ms fade, 19000 is halfway into the fade-in (0.5), 21500 is three quarters
// through the fade-out (0.25), and 22000 is still active.
TEST(TextItem, FadesInAndOutOverItsFade) {
    struct Case {
        int fadeMs;
        std::vector<FadeCase> moments;
    };
    const Case cases[] = {
        {2000,
         {{17999, false, 0.0f},
          {18000, true, 0.0f},
          {19000, true, 0.5f},
          {20000, true, 1.0f},
          {21000, true, 0.5f},
          {21500, true, 0.25f},
          {22000, true, 0.0f},
          {22001, false, 0.0f}}},
        {500, {{18250, true, 0.5f}, {18500, true, 1.0f}, {20000, true, 1.0f}, {20250, true, 0.5f}, {20501, false, 0.0f}}},
    };
    for (const Case& c : cases) {
        TextLayer layer;
        const TextItem& item = layer.add("snow", {}, 0.004f, {}, 18000, 2000, c.fadeMs);
        for (const FadeCase& m : c.moments) {
            SCOPED_TRACE(std::to_string(c.fadeMs) + " ms fade at " + std::to_string(m.t));
            EXPECT_EQ(item.isActiveAt(m.t), m.active);
            if (m.active) {
                // Alpha is checked only at moments when the item is active.
                EXPECT_FLOAT_EQ(item.alphaAt(m.t), m.alpha);
            }
        }
    }
}

}  // namespace
}  // namespace democore
