// The contrast measure on hand-made frames: known text over known backgrounds.
#include <gtest/gtest.h>

#include "support/text_contrast.h"

namespace legibility {
namespace {

// Every RGB component of a width by height frame is set to grey; a 20 x 10 frame gets 600 bytes,
// three per pixel, row after row.
DecodedPng plain(int width, int height, unsigned char grey) {
    DecodedPng frame;
    frame.width = width;
    frame.height = height;
    frame.rgb.assign(static_cast<std::size_t>(width) * height * 3, grey);
    return frame;
}

// Every row gets grey in all three components for columns x0 up to but not including x1; callers
// pass columns inside the frame's width.
void paint(DecodedPng& frame, int x0, int x1, unsigned char grey) {
    for (int y = 0; y < frame.height; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) frame.rgb[(static_cast<std::size_t>(y) * frame.width + x) * 3 + c] = grey;
        }
    }
}

// Black gives 0 and white 1; pure red and pure green give their own weights. The ratio reaches 21
// at its extreme, is 1 for equal luminances, and does not depend on which argument is the lighter
// one.
TEST(TextContrast, LuminanceAndRatioFollowTheGuidelines) {
    EXPECT_DOUBLE_EQ(relativeLuminance(0, 0, 0), 0.0);
    EXPECT_NEAR(relativeLuminance(255, 255, 255), 1.0, 1e-12);
    EXPECT_NEAR(relativeLuminance(255, 0, 0), 0.2126, 1e-12);
    EXPECT_NEAR(relativeLuminance(0, 255, 0), 0.7152, 1e-12);
    EXPECT_NEAR(relativeLuminance(119, 119, 119), 0.1845, 1e-3);  // mid grey is dark in light
    EXPECT_NEAR(contrastRatio(1.0, 0.0), 21.0, 1e-12);
    EXPECT_DOUBLE_EQ(contrastRatio(0.2, 0.2), 1.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0.0, 1.0), contrastRatio(1.0, 0.0));
}

// In the third case the halo differs from the background by 50, half of the core's 100, so its 40
// pixels join the core's 40 to make 80, and the text's luminance is the mean of both. In the
// fourth case the halo differs by 40, which is less than half, so only the core's 10 rows x 4
// columns count.
TEST(TextContrast, TakesTheTextsCoresFromWhereTheFramesDifferMost) {
    struct Case {
        const char* name;
        unsigned char background, core, halo;
        int corePixels;
        double ratio;
    };
    // Frames 20 x 10: the core is columns 4-7, the halo (text that differs less) columns 8-11.
    const Case cases[] = {
        {"white on black", 0, 255, 0, 40, 21.0},
        {"light over a pale sky", 200, 255, 200, 40, contrastRatio(1.0, relativeLuminance(200, 200, 200))},
        {"a halo of half the core's difference counts", 20, 120, 70, 80,
         contrastRatio((relativeLuminance(120, 120, 120) + relativeLuminance(70, 70, 70)) / 2,
                       relativeLuminance(20, 20, 20))},
        {"a fainter halo does not", 20, 120, 60, 40,
         contrastRatio(relativeLuminance(120, 120, 120), relativeLuminance(20, 20, 20))},
        {"darker text reads too", 220, 20, 220, 40, contrastRatio(relativeLuminance(220, 220, 220),
                                                                  relativeLuminance(20, 20, 20))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text frame is a painted copy of the background frame, so the two differ only in
        // columns 4 to 11.
        const DecodedPng without = plain(20, 10, c.background);
        DecodedPng with = without;
        paint(with, 4, 8, c.core);
        paint(with, 8, 12, c.halo);
        const TextContrast contrast = textContrast(with, without);
        EXPECT_EQ(contrast.pixels, c.corePixels);
        EXPECT_NEAR(contrast.ratio, c.ratio, 1e-9);
    }
}

// Each case must give no text pixels and a ratio of 1: the same frame twice, differences below the
// threshold, sizes that do not match, or frames built by default.
TEST(TextContrast, FindsNoTextWhereThereIsNoneOrTheFramesCannotBeCompared) {
    const DecodedPng grey = plain(20, 10, 90);
    DecodedPng grain = grey;
    // Columns 3 and 4 are raised by one less than kLeastTextDifference, so they differ from the
    // background but stay under the level at which a pixel counts as text.
    paint(grain, 3, 5, 90 + kLeastTextDifference - 1);
    const DecodedPng smaller = plain(10, 10, 0);
    const DecodedPng unread;
    const struct {
        const char* name;
        const DecodedPng& with;
        const DecodedPng& without;
    } cases[] = {
        {"the same frame twice", grey, grey},
        {"differences within the grain", grain, grey},
        {"frames of different sizes", grey, smaller},
        {"a frame that could not be read", unread, unread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextContrast contrast = textContrast(c.with, c.without);
        EXPECT_EQ(contrast.pixels, 0);
        EXPECT_DOUBLE_EQ(contrast.ratio, 1.0);
    }
}

}  // namespace
}  // namespace legibility
