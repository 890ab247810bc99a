// aubio's onset detection behind the platform's interface: clicks fed in blocks of any size are
// found where they are, silence gives none, and settings aubio refuses leave a detector that
// finds nothing rather than one that crashes.
#include "platform/music_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::OnsetDetector;
using platform::OnsetKind;

namespace {

constexpr int kRate = 44100;

// Clicks (a fast-decaying 1.5 kHz tone) at the given times, in a mono stream of `seconds`.
std::vector<float> clicks(const std::vector<double>& timesMs, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate), 0.0f);
    for (double ms : timesMs) {
        const auto start = static_cast<std::size_t>(ms / 1000.0 * kRate);
        for (std::size_t i = 0; i < 1323 && start + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            samples[start + i] = static_cast<float>(0.8 * std::exp(-t * 150.0) * std::sin(2 * 3.141592653589793 * 1500 * t));
        }
    }
    return samples;
}

std::vector<platform::DetectedOnset> detect(OnsetKind kind, const std::vector<float>& samples, std::size_t block) {
    OnsetDetector detector(kind, 0.3f, kRate);
    EXPECT_TRUE(detector.valid());
    for (std::size_t at = 0; at < samples.size(); at += block)
        detector.feed(samples.data() + at, std::min(block, samples.size() - at));
    return detector.finish();
}

}  // namespace

TEST(MusicAnalysis, ClicksAreFoundWhereTheyAreInBlocksOfAnySize) {
    const std::vector<double> times = {300.0, 1000.0, 1450.0, 2600.0, 3001.0};
    const std::vector<float> samples = clicks(times, 4.0);
    for (OnsetKind kind : {OnsetKind::Energy, OnsetKind::SpectralDifference}) {
        for (std::size_t block : {std::size_t{1000}, std::size_t{512}, std::size_t{4096}, samples.size()}) {
            const std::vector<platform::DetectedOnset> found = detect(kind, samples, block);
            ASSERT_EQ(found.size(), times.size()) << static_cast<int>(kind) << " block " << block;
            for (std::size_t i = 0; i < times.size(); ++i) {
                EXPECT_NEAR(found[i].timeMs, times[i], 35.0) << static_cast<int>(kind) << " block " << block;
                EXPECT_GT(found[i].strength, 0.0f);
            }
        }
    }
    // The sharp detector is the one to place a grid by: within a block or two of aubio's (11.6 ms).
    const std::vector<platform::DetectedOnset> sharp = detect(OnsetKind::SpectralDifference, samples, 777);
    ASSERT_EQ(sharp.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(sharp[i].timeMs, times[i], 20.0);
}

TEST(MusicAnalysis, SilenceHasNoOnsets) {
    const std::vector<float> silence(kRate * 2, 0.0f);
    EXPECT_TRUE(detect(OnsetKind::Energy, silence, 1024).empty());
    EXPECT_TRUE(detect(OnsetKind::SpectralDifference, silence, 1024).empty());
}

TEST(MusicAnalysis, ADetectorAubioRefusesFindsNothing) {
    OnsetDetector detector(OnsetKind::Energy, 0.3f, 0);
    EXPECT_FALSE(detector.valid());
    const std::vector<float> samples = clicks({100.0}, 1.0);
    detector.feed(samples.data(), samples.size());
    detector.feed(nullptr, 10);
    EXPECT_TRUE(detector.finish().empty());
}
