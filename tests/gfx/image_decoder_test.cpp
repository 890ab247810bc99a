// Decoding pictures into RGBA images, and refusing broken ones with one log line.
#include "gfx/image_decoder.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/picture_files.h"

using democore::decodeImage;
using democore::PixelLayout;

namespace {

TEST(ImageDecoder, PngKeepsEveryByteIncludingAlpha) {
    // Four by two pixels, so 32 bytes; the second pixel has alpha 128 and the third alpha 0 with
    // blue 255, and equality of the whole vector shows colour under low or zero alpha is returned
    // unchanged.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 0,  10, 20, 30, 40,
                                              1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12, 13, 14, 15, 16};
    ASSERT_TRUE(picture_files::save("four_by_two.png", 4, 2, pixels));
    LogCapture log;
    const auto image = decodeImage("four_by_two.png", PixelLayout::RGBA);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, pixels);
    EXPECT_TRUE(log.messages().empty());
}

// Even with the RGB layout the result holds four bytes per pixel, 16×8×4 = 512, with alpha forced
// to 255; the colour gets a tolerance of 4 because JPEG is lossy.
TEST(ImageDecoder, JpgIsMadeOpaque) {
    ASSERT_TRUE(picture_files::saveSolid("orange.jpg", 16, 8, {250, 130, 10, 255}));
    const auto image = decodeImage("orange.jpg", PixelLayout::RGB);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->pixels.size(), 16u * 8u * 4u);
    for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
        EXPECT_NEAR(image->pixels[i], 250, 4);
        EXPECT_NEAR(image->pixels[i + 1], 130, 4);
        EXPECT_NEAR(image->pixels[i + 2], 10, 4);
        ASSERT_EQ(image->pixels[i + 3], 255);
    }
}

// Each file on this list is refused with no value and exactly one "loading image ... failed!" line
// naming the path as given.
TEST(ImageDecoder, BrokenFilesAreRefusedWithOneLine) {
    ASSERT_TRUE(picture_files::saveSolid("whole.png", 64, 64, {1, 2, 3, 255}));
    const std::string whole = picture_files::readBytes("whole.png");
    picture_files::writeBytes("empty.png", "");
    picture_files::writeBytes("truncated.png", whole.substr(0, whole.size() / 2));
    picture_files::writeBytes("text.png", "this is not a picture\n");
    picture_files::writeBytes("text.jpg", "neither is this\n");
    // Only the header is written: 60000×60000 RGBA would need 14.4 billion bytes, and 0×0 has
    // nothing to decode, so both must be refused rather than allocated.
    picture_files::writePngHeaderOnly("huge.png", 60000, 60000);
    picture_files::writePngHeaderOnly("zero.png", 0, 0);

    const std::pair<const char*, PixelLayout> cases[] = {
        {"missing.png", PixelLayout::RGBA}, {"empty.png", PixelLayout::RGBA}, {"truncated.png", PixelLayout::RGBA},
        {"text.png", PixelLayout::RGBA},    {"text.jpg", PixelLayout::RGB},   {"huge.png", PixelLayout::RGBA},
        {"zero.png", PixelLayout::RGBA},
    };
    for (const auto& [path, layout] : cases) {
        // A fresh capture per case is what lets the check demand exactly one line for each file,
        // not a running total.
        LogCapture log;
        EXPECT_FALSE(decodeImage(path, layout).has_value()) << path;
        EXPECT_EQ(log.messages(), std::vector<std::string>{std::string("loading image ") + path + " failed!"});
    }
    // A good picture after all those still decodes.
    EXPECT_TRUE(decodeImage("whole.png", PixelLayout::RGBA).has_value());
}

}  // namespace
