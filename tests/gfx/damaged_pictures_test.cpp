// Damaged and hostile pictures are refused with one log line before they can crash, hang or
// exhaust memory, and pictures decode safely on several threads at once.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "gfx/image_decoder.h"
#include "gfx/picture_structure.h"
#include "support/log_capture.h"
#include "support/picture_files.h"

using democore::decodeImage;
using democore::decodeImageBytes;
using democore::Image;
using democore::PixelLayout;

namespace {

// Copies the characters one for one into bytes, because decodeImageBytes takes a byte vector while
// the damage helpers below edit std::string.
std::vector<std::uint8_t> toBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A small, sound picture written by DevIL, as the production's files are.
std::string writtenPicture(const std::string& name, int width, int height) {
    // Four bytes per pixel in a pattern that changes from byte to byte (i * 7 + i / 13 cut to
    // eight bits, so byte 13 holds 91 + 1 = 92). A decoder that mixes up pixels therefore gives
    // different bytes. The encoded file is then read back whole for the helpers to damage.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
    EXPECT_TRUE(picture_files::save(name, width, height, rgba));
    return picture_files::readBytes(name);
}

// The JPEG with the size in its frame header replaced.
std::string withJpegSize(std::string jpeg, std::uint16_t width, std::uint16_t height) {
    // The first FF C0 marker starts the baseline frame header. Two length bytes and one precision
    // byte follow it, then height and width as big-endian 16-bit values at offsets 5 to 8.
    const std::size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    // High byte first: a height of 37838 (0x93CE) is written as 0x93 and then 0xCE.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width);
    return jpeg;
}

// PNG chunk lengths are big-endian 32-bit values, so 1000 becomes 00 00 03 E8.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The PNG with the length of its first data chunk replaced.
std::string withDataChunkLength(std::string png, std::uint32_t length) {
    // A chunk is laid out as length, type, data, CRC, so the length field is the four bytes in
    // front of the type name.
    const std::size_t type = png.find("IDAT");
    EXPECT_NE(type, std::string::npos);
    png.replace(type - 4, 4, bigEndian(length));
    return png;
}

// The PNG cut before its pixel data, ending inside a text chunk whose length runs past the end
// (DevIL hung on this).
std::string withTextChunkPastTheEnd(const std::string& png) {
    // Keeps everything before the first IDAT length field. It then appends a tEXt chunk that
    // declares 1000 data bytes but holds only the keyword, its NUL separator and two letters, with
    // no CRC and no IEND after it.
    return png.substr(0, png.find("IDAT") - 4) + bigEndian(1000) + "tEXtComment" + std::string(1, '\0') + "hi";
}

struct DamagedCase {
    const char* name;
    std::string bytes;
    PixelLayout layout;
};

// Each damaged picture is decoded twice, once from memory and once from a file of the same bytes.
// Both must fail, and the log must hold exactly the two failure lines in that order, so no decoder
// may add messages of its own.
TEST(DamagedPictures, AreRefusedWithOneLineAndTheNextPictureStillDecodes) {
    const std::string jpeg = writtenPicture("small.jpg", 16, 16);
    const std::string png = writtenPicture("small.png", 16, 16);
    // Declares 4000×4000 over the 16×16 body; the last 40 bytes are cut off in the case list.
    const std::string cutShort = withJpegSize(jpeg, 4000, 4000);
    // For the wrapping case, 37838 × 37838 × 3 is 4,295,142,732, which is 175,436 more than 2^32,
    // so a 32-bit count would wrap to 175,436 bytes.
    const DamagedCase cases[] = {
        // Width times height times three wraps a 32-bit byte count (DevIL wrote out of bounds).
        {"wrapping.jpg", withJpegSize(jpeg, 37838, 37838), PixelLayout::RGB},
        {"chunk_past_end.png", withTextChunkPastTheEnd(png), PixelLayout::RGBA},
        {"data_past_end.png", withDataChunkLength(png, static_cast<std::uint32_t>(png.size())), PixelLayout::RGBA},
        {"chunk_length_negative.png", withDataChunkLength(png, 0xfffffff0u), PixelLayout::RGBA},
        {"truncated20.jpg", jpeg.substr(0, 20), PixelLayout::RGB},
        {"huge_declared.jpg", withJpegSize(jpeg, 16384, 16384), PixelLayout::RGB},
        // A large declared size with the data cut short would otherwise be filled with grey.
        {"cut_short.jpg", cutShort.substr(0, cutShort.size() - 40), PixelLayout::RGB},
        {"no_end.png", png.substr(0, png.size() - 12), PixelLayout::RGBA},
        {"zero_width.jpg", withJpegSize(jpeg, 0, 16), PixelLayout::RGB},
        {"empty.png", "", PixelLayout::RGBA},
        {"garbage.jpg", std::string(300, '\x5a'), PixelLayout::RGB},
        {"only_signature.png", png.substr(0, 8), PixelLayout::RGBA},
    };
    for (const auto& [name, bytes, layout] : cases) {
        // A fresh capture for each case, made before both decodes, so each case's lines are
        // compared on their own.
        LogCapture log;
        EXPECT_FALSE(decodeImageBytes(toBytes(bytes), layout, std::string("memory ") + name).has_value()) << name;
        picture_files::writeBytes(name, bytes);
        EXPECT_FALSE(decodeImage(name, layout).has_value()) << name;
        EXPECT_EQ(log.messages(), (std::vector<std::string>{std::string("loading image memory ") + name + " failed!",
                                                            std::string("loading image ") + name + " failed!"}));
    }
    // After all the failures the two sound files still decode without a log line, so a refused
    // picture leaves nothing behind that breaks later decoding.
    LogCapture log;
    EXPECT_TRUE(decodeImage("small.jpg", PixelLayout::RGB).has_value());
    EXPECT_TRUE(decodeImage("small.png", PixelLayout::RGBA).has_value());
    EXPECT_TRUE(log.messages().empty());
}

// checkPictureStructure reads the declared size from the bytes and refuses any side above the
// given limit; a side equal to the limit must pass.
TEST(DamagedPictures, DeclaredSizeIsLimitedToTheLargestTexture) {
    const std::string jpeg = writtenPicture("small.jpg", 16, 16);
    const auto side = [&](std::uint16_t width, std::uint16_t height) {
        return democore::checkPictureStructure(toBytes(withJpegSize(jpeg, width, height)), democore::kMaxImageSide);
    };
    // Asserted first so the width check below never dereferences an empty result.
    ASSERT_TRUE(side(democore::kMaxImageSide, 1).has_value());
    EXPECT_EQ(side(democore::kMaxImageSide, 1)->width, democore::kMaxImageSide);
    EXPECT_FALSE(side(democore::kMaxImageSide + 1, 1).has_value());
    EXPECT_FALSE(side(1, democore::kMaxImageSide + 1).has_value());
}

// PNG bytes under a .jpg name must still decode, so the format has to come from the file's
// content.
TEST(DamagedPictures, FormatIsToldByContentNotByName) {
    writtenPicture("really_a_png.png", 8, 4);
    std::rename("really_a_png.png", "named_as.jpg");
    LogCapture log;
    const auto image = decodeImage("named_as.jpg", PixelLayout::RGB);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 8);
    // Stepping by four from index 3 visits the fourth byte of each pixel. With RGB requested,
    // every one must be 255, whatever alpha the PNG held.
    for (std::size_t i = 3; i < image->pixels.size(); i += 4) ASSERT_EQ(image->pixels[i], 255);
}

// The reference pixels are decoded once on this thread, before any worker starts.
TEST(DamagedPictures, DecodingOnSeveralThreadsGivesTheSamePixels) {
    writtenPicture("a.jpg", 48, 32);
    writtenPicture("b.png", 40, 24);
    const auto a = decodeImage("a.jpg", PixelLayout::RGB);
    const auto b = decodeImage("b.png", PixelLayout::RGBA);
    ASSERT_TRUE(a && b);
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    // Each worker picks its file by (round + t) % 2, so thread 1 starts with a.jpg and thread 0
    // with b.png. Both files are therefore being decoded at the same time in every round.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                const auto again = (round + t) % 2 ? decodeImage("a.jpg", PixelLayout::RGB)
                                                   : decodeImage("b.png", PixelLayout::RGBA);
                const Image& expected = (round + t) % 2 ? *a : *b;
                // Each thread counts only in its own slot, so no counter is shared between
                // threads.
                if (!again || again->pixels != expected.pixels) ++mismatches[t];
            }
        });
    }
    // All threads are joined before the counts are read.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
