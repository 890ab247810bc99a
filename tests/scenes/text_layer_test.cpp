// The scene's text: the lines, their random placement and their fades.
#include "scenes/text_layer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "math/random.h"
#include "scenes/velmora_text.h"

namespace democore {
namespace {

TextLayer buildText(std::uint32_t seed) {
    demomath::seed(seed);
    TextLayer layer;
    layer.setFont("traveling");
    addVelmoraText(layer);
    return layer;
}

TEST(VelmoraText, HasTitleCardPoemAndCreditsInOrder) {
    const TextLayer layer = buildText(1);
    ASSERT_EQ(layer.items().size(), 92u);
    EXPECT_EQ(layer.items()[0]->text, "drellick");
    EXPECT_EQ(layer.items()[1]->text, "vantrelle.");
    EXPECT_EQ(layer.items()[2]->text, "korvana 2016");

    for (std::size_t i = 3; i < 3 + 85; ++i) {
        const TextItem& item = *layer.items()[i];
        SCOPED_TRACE(item.text);
        std::istringstream words(item.text);
        int count = 0;
        for (std::string word; words >> word;) ++count;
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 3);
        EXPECT_EQ(item.fadeOut.min - item.fadeIn.min, 2000.0f);
    }
    for (std::size_t i = 88; i < 92; ++i) {
        EXPECT_EQ(layer.items()[i]->fadeIn.min, 200000.0f + 2000.0f * static_cast<float>(i - 88));
        EXPECT_EQ(layer.items()[i]->fadeOut.min - layer.items()[i]->fadeIn.min, 5000.0f);
    }
    for (const auto& item : layer.items()) {
        EXPECT_EQ(item->size, 0.004f);
        EXPECT_EQ(item->colour, Color3(0.1f, 0.1f, 0.1f));
        EXPECT_TRUE(item->visible);
    }
}

TEST(VelmoraText, PoemStartsAreTheScoredTimesInOrder) {
    const auto& lines = velmoraLines();
    EXPECT_EQ(lines[3].start, 18000);
    EXPECT_EQ(lines[3 + 84].start, 196000);
    for (int i = 4; i < 3 + 85; ++i) EXPECT_GT(lines[i].start, lines[i - 1].start) << lines[i].text;
}

TEST(VelmoraText, PlacementFollowsTheDrawOrder) {
    // Replays the generator by hand: per item a, b, d for the position, then the two spins.
    demomath::seed(2016);
    std::vector<Vector3> expected;
    std::vector<float> spinA;
    for (int i = 0; i < 2; ++i) {
        const float a = demomath::randomBetween(-0.1f, -3.0f);
        const float b = demomath::randomBetween(-2.0f, 2.0f);
        const float d = demomath::randomBetween(-3.0f, 1.0f);
        expected.push_back({d * 0.5f, b * 0.5f, a * 0.5f + 5.0f});
        spinA.push_back(demomath::randomBetween(-10.0f, 10.0f));
        demomath::randomBetween(-5.0f, 5.0f);
    }
    const TextLayer layer = buildText(2016);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(layer.items()[i]->position, expected[i]) << i;
        EXPECT_EQ(layer.items()[i]->spinA, spinA[i]) << i;
    }
}

TEST(VelmoraText, SameSeedSamePlacesOtherSeedOtherPlaces) {
    const TextLayer first = buildText(77);
    const TextLayer again = buildText(77);
    const TextLayer other = buildText(78);
    int differing = 0;
    for (std::size_t i = 0; i < first.items().size(); ++i) {
        const Vector3& p = first.items()[i]->position;
        EXPECT_EQ(p, again.items()[i]->position) << i;
        EXPECT_EQ(first.items()[i]->spinB, again.items()[i]->spinB) << i;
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

TEST(TextLayer, SettingTheFontDropsTheItems) {
    TextLayer layer;
    layer.setFont("a");
    layer.add("x", {}, 1.0f, {}, 0, 10);
    layer.setFont("b");
    EXPECT_EQ(layer.fontName(), "b");
    EXPECT_TRUE(layer.items().empty());
}

struct FadeCase {
    int t;
    bool active;
    float alpha;
};

TEST(TextItem, FirstPoemLineFadesInAndOut) {
    const TextLayer layer = buildText(3);
    const TextItem& line = *layer.items()[3];
    ASSERT_EQ(line.text, velmoraLines()[3].text);
    const FadeCase cases[] = {
        {17999, false, 0.0f}, {18000, true, 0.0f},  {19000, true, 0.5f}, {20000, true, 1.0f},
        {21000, true, 0.5f},  {21500, true, 0.25f}, {22000, true, 0.0f}, {22001, false, 0.0f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(line.isActiveAt(c.t), c.active);
        if (c.active) {
            EXPECT_FLOAT_EQ(line.alphaAt(c.t), c.alpha);
        }
    }
}

TEST(TextItem, TitleOverlapsThePartyName) {
    const TextLayer layer = buildText(4);
    const TextItem& title = *layer.items()[1];
    const TextItem& party = *layer.items()[2];
    std::set<int> bothActive;
    for (int t = 0; t <= 30000; t += 500) {
        if (title.isActiveAt(t) && party.isActiveAt(t)) bothActive.insert(t);
    }
    ASSERT_FALSE(bothActive.empty());
    EXPECT_EQ(*bothActive.begin(), 12000);
    EXPECT_EQ(*bothActive.rbegin(), 19000);
    EXPECT_GT(title.alphaAt(15000), 0.99f);
    EXPECT_GT(party.alphaAt(15000), 0.99f);
}

}  // namespace
}  // namespace democore
