// Placing glyphs on a page, and which character each byte stands for.
#include <gtest/gtest.h>

#include <vector>

#include "code_page.h"
#include "glyph_packer.h"
#include "rng.h"

namespace {

using datatools::PackPosition;
using datatools::PackSize;

// Counts two rectangles as overlapping when they come closer than spacing; the tests are strict,
// so a gap of exactly spacing passes: a 30-wide rectangle at x=1 and another at x=32 give 32 <
// 1+30+1 false, no overlap.
bool overlaps(const PackSize& a, const PackPosition& pa, const PackSize& b, const PackPosition& pb, int spacing) {
    return pa.x < pb.x + b.width + spacing && pb.x < pa.x + a.width + spacing && pa.y < pb.y + b.height + spacing &&
           pb.y < pa.y + a.height + spacing;
}

TEST(GlyphPacker, PlacesRectanglesApartAndInsideThePage) {
    datatools::Rng rng(7);
    std::vector<PackSize> sizes;
    for (int i = 0; i < 200; ++i) sizes.push_back({1 + rng.index(30), 1 + rng.index(40)});
    std::vector<PackPosition> positions;
    const int page = datatools::smallestPage(sizes, 1, positions);
    ASSERT_GT(page, 0);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Every rectangle keeps a spacing-wide margin from all four page edges, so positions start
        // at 1 and the far edge plus one pixel must stay within the page.
        EXPECT_GE(positions[i].x, 1);
        EXPECT_GE(positions[i].y, 1);
        EXPECT_LE(positions[i].x + sizes[i].width + 1, page);
        EXPECT_LE(positions[i].y + sizes[i].height + 1, page);
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            EXPECT_FALSE(overlaps(sizes[i], positions[i], sizes[j], positions[j], 1)) << i << " and " << j;
        }
    }
    // The next smaller page must be too small, or smallestPage did not find the smallest.
    std::vector<PackPosition> ignored;
    EXPECT_FALSE(datatools::packRectangles(sizes, page / 2, 1, ignored));
}

TEST(GlyphPacker, ReportsWhatDoesNotFit) {
    std::vector<PackPosition> positions;
    EXPECT_FALSE(datatools::packRectangles({{70, 10}}, 64, 1, positions));
    // Four 30-pixel squares just fit a 64 page with a pixel around each; a fifth does not.
    const std::vector<PackSize> four(4, PackSize{30, 30});
    // Across the page: 1 + 30 + 1 + 30 + 1 = 63 pixels, one under 64; the same holds down the
    // page.
    EXPECT_TRUE(datatools::packRectangles(four, 64, 1, positions));
    EXPECT_FALSE(datatools::packRectangles(std::vector<PackSize>(5, PackSize{30, 30}), 64, 1, positions));
    EXPECT_FALSE(
        datatools::packRectangles({{32, 32}, {32, 32}}, 64, 1, positions));  // neither side by side nor stacked
    // smallestPage answers 0 when no page it tries holds the rectangles.
    EXPECT_EQ(datatools::smallestPage({{3000, 10}}, 1, positions), 0);
}

TEST(GlyphPacker, EmptyRectanglesTakeNoRoom) {
    std::vector<PackPosition> positions;
    // The 62 square with a pixel on every side fills 64 exactly; the empty ones are left at 0,0
    // rather than given room.
    ASSERT_TRUE(datatools::packRectangles({{0, 0}, {62, 62}, {0, 5}}, 64, 1, positions));
    EXPECT_EQ(positions[0].x, 0);
    EXPECT_EQ(positions[0].y, 0);
    EXPECT_EQ(positions[1].x, 1);
    EXPECT_EQ(positions[1].y, 1);
}

TEST(CodePage, BytesMapToLatin1WithTheWindowsAdditions) {
    const struct {
        int byte;
        char32_t character;
    } cases[] = {
        {31, 0},           {32, U' '},        {65, U'A'},        {126, U'~'},       {127, 0},
        {0x80, U'\u20AC'}, {0x81, 0},         {0x93, U'\u201C'}, {0x96, U'\u2013'}, {0x9F, U'\u0178'},
        {0xA0, U'\u00A0'}, {0xE4, U'\u00E4'}, {0xFF, U'\u00FF'}, {256, 0},
    };
    // Bytes below 32, 127, 0x81 and anything beyond 255 all map to 0.
    for (const auto& c : cases) EXPECT_EQ(datatools::characterForByte(c.byte), c.character) << "byte " << c.byte;
}

}  // namespace
