// The evening shadow under the poem's lines: the band is dimmed, blue less than red, and the
// picture outside it is left as it was painted.
#include <gtest/gtest.h>

#include "landscape.h"

namespace {

using datatools::Canvas;
using datatools::LandscapeDesign;

constexpr int kWidth = 128, kHeight = 64;

TEST(LandscapeShade, DimsTheBandAndLeavesTheRestAsPainted) {
    LandscapeDesign design = datatools::backgroundDesigns()[1];
    design.shade = {};
    const Canvas plain = datatools::renderLandscape(design, kWidth, kHeight);
    design.shade = {0.5f, 0.75f, 0.125f, 0.6f};
    const Canvas shaded = datatools::renderLandscape(design, kWidth, kHeight);

    const struct {
        const char* name;
        int fromRow, toRow;  // rows whose centres lie in the part
        float red, blue;     // expected share of the painted colour that is kept
    } parts[] = {
        {"above the band and its feather", 0, 23, 1.0f, 1.0f},
        {"the band", 32, 47, 0.4f, 1.0f - 0.6f * 0.85f},
        {"below the band and its feather", 57, 63, 1.0f, 1.0f},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        for (int y = part.fromRow; y <= part.toRow; ++y) {
            for (int x = 0; x < kWidth; x += 7) {
                EXPECT_NEAR(shaded.rgb(x, y).r, plain.rgb(x, y).r * part.red, 1e-5f) << x << "," << y;
                EXPECT_NEAR(shaded.rgb(x, y).b, plain.rgb(x, y).b * part.blue, 1e-5f) << x << "," << y;
            }
        }
    }
    // In the feather the shadow grows towards the band.
    const float upper = shaded.rgb(5, 26).r / plain.rgb(5, 26).r;
    const float lower = shaded.rgb(5, 30).r / plain.rgb(5, 30).r;
    EXPECT_LT(upper, 1.0f);
    EXPECT_GT(upper, lower);
    EXPECT_GT(lower, 0.4f);
}

// Wherever the lines can pass, the finished pictures are dim enough for light text to read:
// even their brightest parts (the sun, snow, the ice) stay near mid grey.
TEST(LandscapeShade, EveryBackgroundIsDimUnderThePoem) {
    const std::vector<LandscapeDesign> designs = datatools::backgroundDesigns();
    for (std::size_t i = 0; i < designs.size(); ++i) {
        SCOPED_TRACE("image" + std::to_string(i + 1));
        const Canvas picture = datatools::renderLandscape(designs[i], kWidth * 2, kHeight * 2);
        float brightest = 0.0f;
        for (int y = picture.height() / 4; y < picture.height() * 9 / 10; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const datatools::Rgb c = picture.rgb(x, y);
                brightest = std::max({brightest, c.r, c.g, c.b});
            }
        }
        EXPECT_LT(brightest, 0.55f);
    }
}

}  // namespace
