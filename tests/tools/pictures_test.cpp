// The generated pictures, loaded with DevIL the way the engine loads them.
#include <IL/il.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "picture_writer.h"
#include "tool_support.h"

namespace {

using datatools::Picture;

Picture load(const std::string& name) {
    Picture picture;
    EXPECT_TRUE(datatools::readPicture(tooltest::graphicsPath(name), 4, picture)) << name;
    return picture;
}

int channelsInFile(const std::string& name) {
    Picture ignored;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    const int channels = ilLoadImage(tooltest::graphicsPath(name).c_str()) ? ilGetInteger(IL_IMAGE_CHANNELS) : 0;
    ilDeleteImages(1, &image);
    return channels;
}

std::string caustics(int frame) {
    char name[16];
    std::snprintf(name, sizeof name, "cau_%03d.jpg", frame);
    return name;
}

// Mean absolute difference per byte, RGB only.
double difference(const Picture& a, const Picture& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.bytes.size(); ++i) {
        if (i % 4 != 3) sum += std::abs(a.bytes[i] - b.bytes[i]);
    }
    return sum / (a.bytes.size() * 0.75);
}

struct PictureCase {
    std::string name;
    int size;  // width; height is the same except for the wide backgrounds
    int height;
    bool alpha;  // carries a shape in alpha (else fully opaque)
};

std::vector<PictureCase> allPictures() {
    std::vector<PictureCase> cases;
    for (int i = 1; i <= 4; ++i) cases.push_back({"image" + std::to_string(i) + ".jpg", 2048, 1024, false});
    for (int i = 1; i <= 3; ++i) {
        cases.push_back({"noise" + std::to_string(i) + ".png", 256, 256, false});
        cases.push_back({"kohina" + std::to_string(i) + ".png", 256, 256, false});
    }
    cases.push_back({"smoke1.png", 128, 128, true});
    cases.push_back({"hand2.png", 512, 512, true});
    cases.push_back({"flowtest.png", 256, 256, false});
    for (int frame = 1; frame <= 32; ++frame) cases.push_back({caustics(frame), 256, 256, false});
    return cases;
}

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class PictureSizeTest : public ::testing::TestWithParam<PictureCase> {};

// Power-of-two sides keep every picture on the texture manager's well-trodden upload paths.
TEST_P(PictureSizeTest, HasItsSizeAndChannels) {
    const PictureCase& c = GetParam();
    const Picture picture = load(c.name);
    EXPECT_EQ(picture.width, c.size);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.width & (picture.width - 1), 0);
    EXPECT_EQ(picture.height & (picture.height - 1), 0);
    const bool jpg = c.name.ends_with(".jpg");
    EXPECT_EQ(channelsInFile(c.name), jpg ? 3 : 4);
    if (!jpg) {
        const bool anyTransparent = [&] {
            for (std::size_t i = 3; i < picture.bytes.size(); i += 4) {
                if (picture.bytes[i] < 255) return true;
            }
            return false;
        }();
        EXPECT_EQ(anyTransparent, c.alpha);
    }
}

INSTANTIATE_TEST_SUITE_P(Production, PictureSizeTest, ::testing::ValuesIn(allPictures()), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// Sprites are drawn as quads over the scene: any alpha on the border would show the quad's edge.
TEST(Sprites, AreWhiteAndFullyTransparentAtTheBorder) {
    for (const char* name : {"smoke1.png", "hand2.png"}) {
        const Picture p = load(name);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
                const bool border = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
                if (border) {
                    ASSERT_EQ(p.bytes[i + 3], 0) << name << " at " << x << "," << y;
                }
                ASSERT_GE(p.bytes[i], 230) << name;  // white-ish everywhere, so filtering leaves no dark fringe
            }
        }
    }
    const Picture smoke = load("smoke1.png");
    EXPECT_GT(smoke.bytes[(64 * 128 + 64) * 4 + 3], 150) << "the puff is dense in the middle";
}

// Rows are stored top first: the fingers of the hand point up and its wrist fades out below.
TEST(Sprites, HandStandsUpright) {
    const Picture hand = load("hand2.png");
    auto rowCoverage = [&](int y) {
        double sum = 0.0;
        for (int x = 0; x < hand.width; ++x) sum += hand.bytes[(static_cast<std::size_t>(y) * hand.width + x) * 4 + 3];
        return sum / hand.width;
    };
    int firstInked = -1;
    for (int y = 0; y < hand.height && firstInked < 0; ++y) {
        if (rowCoverage(y) > 2.0) firstInked = y;
    }
    ASSERT_GE(firstInked, 0);
    EXPECT_LT(firstInked, hand.height / 5) << "fingertips near the top";
    // Across the fingers a row crosses four separate strokes of ink; across the wrist one.
    auto inkRuns = [&](int y) {
        int runs = 0;
        bool inside = false;
        for (int x = 0; x < hand.width; ++x) {
            const bool inked = hand.bytes[(static_cast<std::size_t>(y) * hand.width + x) * 4 + 3] > 60;
            runs += inked && !inside;
            inside = inked;
        }
        return runs;
    };
    EXPECT_GE(inkRuns(hand.height / 4), 4);
    EXPECT_EQ(inkRuns(hand.height * 3 / 4), 1);
    EXPECT_GT(rowCoverage(hand.height / 2), rowCoverage(hand.height - 8) * 3.0);
}

TEST(Backgrounds, AreFourDifferentPictures) {
    std::vector<Picture> pictures;
    for (int i = 1; i <= 4; ++i) pictures.push_back(load("image" + std::to_string(i) + ".jpg"));
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            EXPECT_GT(difference(pictures[a], pictures[b]), 8.0) << "image" << a + 1 << " and image" << b + 1;
        }
    }
}

// The caustics frames loop: the step from the last frame back to the first is no bigger than the
// steps between neighbouring frames, and each frame tiles.
TEST(Caustics, LoopWithoutAJumpAndTile) {
    std::vector<Picture> frames;
    for (int f = 1; f <= 32; ++f) frames.push_back(load(caustics(f)));
    double largestStep = 0.0;
    for (std::size_t f = 1; f < frames.size(); ++f)
        largestStep = std::max(largestStep, difference(frames[f - 1], frames[f]));
    EXPECT_GT(largestStep, 1.0) << "the pattern moves";
    EXPECT_LE(difference(frames.back(), frames.front()), largestStep * 1.1);

    for (const Picture& p : {frames[0], frames[13]}) {
        double seam = 0.0, inside = 0.0;
        for (int y = 0; y < p.height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * p.width * 4;
            seam += std::abs(p.bytes[row + (p.width - 1) * 4 + 1] - p.bytes[row + 1]);
            inside += std::abs(p.bytes[row + 4 + 1] - p.bytes[row + 1]);
        }
        EXPECT_LT(seam, inside * 2.0 + p.height) << "left and right edges should meet";
    }
}

TEST(NoisePictures, KohinaFramesAreDistinctStatic) {
    const Picture a = load("kohina1.png"), b = load("kohina2.png"), c = load("kohina3.png");
    // Independent uniform noise differs by a third of the range on average.
    for (const auto& pair : {std::pair(&a, &b), std::pair(&b, &c), std::pair(&a, &c)}) {
        EXPECT_NEAR(difference(*pair.first, *pair.second), 85.0, 10.0);
    }
    double mean = 0.0;
    for (std::size_t i = 0; i < a.bytes.size(); i += 4) mean += a.bytes[i];
    EXPECT_NEAR(mean / (a.bytes.size() / 4), 127.5, 5.0);
}

}  // namespace
