// The soundtrack as the engine will decode it: format, length and levels.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "score.h"
#include "tool_support.h"

namespace {

std::string songPath() { return tooltest::dataDir() + "/audio/vantrelle.ogg"; }

TEST(Soundtrack, IsStereoVorbisAt44100HzAndAsLongAsTheScore) {
    SF_INFO info{};
    // Only the header fields filled into info are needed here, so the file is closed at once.
    SNDFILE* file = sf_open(songPath().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_close(file);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_OGG);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_VORBIS);
    // Length in seconds is frames divided by the sample rate.
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    EXPECT_NEAR(seconds, datatools::vantrelleScore().lengthMs / 1000.0, 0.05);
    EXPECT_NEAR(seconds, 215.0, 3.0) << "about three and a half minutes, through the credits";
}

// Decoded once: no clipping, silence at both ends, and every section audible, some louder.
TEST(Soundtrack, LevelsStayInsideFullScaleAndFollowTheSections) {
    SF_INFO info{};
    SNDFILE* file = sf_open(songPath().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // libsndfile delivers frames interleaved, one float per channel per frame.
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
    ASSERT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    const double end = static_cast<double>(info.frames) / info.samplerate;
    auto levelDb = [&](double from, double to) {
        // Times become frame indices and then interleaved sample indices; the end is clamped to
        // the buffer so a window reaching past the end reads no further.
        const std::size_t a = static_cast<std::size_t>(from * info.samplerate) * info.channels;
        const std::size_t b = std::min(samples.size(), static_cast<std::size_t>(to * info.samplerate) * info.channels);
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        // Mean square in decibels: a full-scale sine averages 0.5, about -3 dB. Dividing by at
        // least 1 guards an empty window, and 1e-20 keeps the logarithm finite on pure silence,
        // where it gives -200 dB.
        return 10.0 * std::log10(sum / static_cast<double>(std::max<std::size_t>(b - a, 1)) + 1e-20);
    };

    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.98f) << "the decoded stream must not clip";
    EXPECT_GT(peak, 0.6f) << "normalised, not left quiet";

    // The first 20 ms must be near silent.
    EXPECT_LT(levelDb(0.0, 0.02), -60.0);
    EXPECT_LT(levelDb(end - 0.25, end), -50.0);

    // Starting values sit beyond any real section level, so the first section sets both.
    double loudest = -200.0, quietest = 0.0;
    for (const datatools::Section& section : datatools::vantrelleScore().sections) {
        const double level = levelDb(section.startMs / 1000.0, section.endMs / 1000.0);
        EXPECT_GT(level, -35.0) << section.name;
        loudest = std::max(loudest, level);
        quietest = std::min(quietest, level);
    }
    // A spread of more than 3 dB between loudest and quietest section shows the piece is not at
    // one flat level.
    EXPECT_GT(loudest - quietest, 3.0) << "the sections should open and close";
}

}  // namespace
