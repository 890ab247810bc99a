// The flash check on frames made here: whole pictures, and a flash in one area only.
#include <gtest/gtest.h>

#include <vector>

#include "export/flash_check.h"

using namespace democore;

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 30;

using Picture = std::vector<unsigned char>;

Picture filled(unsigned char r, unsigned char g, unsigned char b) {
    Picture p(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < p.size(); i += 4) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
        p[i + 3] = 255;
    }
    return p;
}

// A run at `stepMs` a frame over `ms`; the picture of each frame from its time.
template <typename PictureAt>
FlashCheck run(int stepMs, int ms, PictureAt pictureAt) {
    FlashCheck check;
    for (int t = 0; t < ms; t += stepMs) {
        const Picture p = pictureAt(t);
        check.addFrame(p.data(), kWidth, kHeight, t);
    }
    return check;
}

}  // namespace

TEST(FlashCheck, AlternatingFramesFailOnlyAboveThreeFlashesASecond) {
    const Picture black = filled(0, 0, 0);
    const Picture white = filled(255, 255, 255);
    // Flashing from 1000 to 3000 ms at 10 Hz: every 50 ms frame changes.
    const FlashCheck fast = run(50, 4000, [&](int t) { return t >= 1000 && t < 3000 && (t / 50) % 2 ? white : black; });
    const auto failures = fast.failures();
    ASSERT_EQ(failures.size(), 9u);  // every area
    for (const FlashFailure& f : failures) {
        EXPECT_EQ(f.kind, "general");
        EXPECT_EQ(f.fromMs, 1050);
        EXPECT_EQ(f.toMs, 3000);
        EXPECT_EQ(f.flashes, 10);
    }
    EXPECT_EQ(fast.frames(), 80);

    // 2 Hz and 3 Hz stay within the limit.
    for (int period : {500, 334}) {
        const FlashCheck slow = run(10, 4000, [&](int t) { return (t / (period / 2)) % 2 ? white : black; });
        EXPECT_TRUE(slow.failures().empty()) << period;
    }
}

TEST(FlashCheck, FadesAndBrightFlickerPass) {
    // A slow fade from black to white and back.
    const FlashCheck fade = run(16, 6000, [](int t) {
        const int level = t < 3000 ? t * 255 / 3000 : (6000 - t) * 255 / 3000;
        return filled(level, level, level);
    });
    EXPECT_TRUE(fade.failures().empty());
    // Flicker between two bright states: the darker one is above 0.8.
    const FlashCheck bright = run(50, 2000, [](int t) { return (t / 50) % 2 ? filled(255, 255, 255) : filled(240, 240, 240); });
    EXPECT_TRUE(bright.failures().empty());
    // Small changes never make a flash, however fast.
    const FlashCheck small = run(20, 2000, [](int t) { return (t / 20) % 2 ? filled(40, 40, 40) : filled(30, 30, 30); });
    EXPECT_TRUE(small.failures().empty());
}

TEST(FlashCheck, SaturatedRedCountsAsARedFlash) {
    const FlashCheck red = run(50, 2000, [](int t) { return (t / 50) % 2 ? filled(255, 0, 0) : filled(0, 0, 0); });
    const auto failures = red.failures();
    const auto redOnes = std::count_if(failures.begin(), failures.end(), [](const FlashFailure& f) { return f.kind == "red"; });
    EXPECT_EQ(redOnes, 9);
    // Between two colours with no saturated red there is no red flash, however bright.
    const FlashCheck other = run(50, 2000, [](int t) { return (t / 50) % 2 ? filled(255, 255, 0) : filled(0, 0, 0); });
    for (const FlashFailure& f : other.failures()) EXPECT_EQ(f.kind, "general");
}

TEST(FlashCheck, AFlashInOneCornerNamesThatArea) {
    // The top-left area flashes; GL rows are bottom-up, so the top is at the end of the buffer.
    const FlashCheck corner = run(50, 2000, [](int t) {
        Picture p = filled(0, 0, 0);
        if ((t / 50) % 2 == 0) return p;
        for (int y = kHeight * 2 / 3; y < kHeight; ++y) {
            for (int x = 0; x < kWidth / 3; ++x) {
                unsigned char* px = &p[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                px[0] = px[1] = px[2] = 255;
            }
        }
        return p;
    });
    const auto failures = corner.failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].column, 1);
    EXPECT_EQ(failures[0].row, 1);
    const auto lines = flashSummary(failures, corner.frames());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("flash check: FAILED", 0), 0u);
    EXPECT_NE(lines[1].find("general flashes from 50 ms to 1950 ms in area column 1 row 1: 10 in one second"),
              std::string::npos)
        << lines[1];
    EXPECT_EQ(flashSummary({}, 5)[0].rfind("flash check: passed", 0), 0u);
}

TEST(FlashCheck, SeparateBurstsAreSeparateStretches) {
    // Eight transitions within a second, twice, far apart: two stretches.
    std::vector<int> times;
    for (int burst : {0, 5000})
        for (int i = 0; i < 8; ++i) times.push_back(burst + i * 100);
    const auto stretches = failingStretches(times);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].fromMs, 0);
    EXPECT_EQ(stretches[0].toMs, 700);
    EXPECT_EQ(stretches[1].fromMs, 5000);
    EXPECT_EQ(stretches[1].flashes, 4);
    // Seven transitions (three and a half flashes) are within the limit.
    times.resize(7);
    EXPECT_TRUE(failingStretches(times).empty());
}
