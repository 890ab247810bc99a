/*
 * Checks measureLoudness with 1 kHz sines: an absolute reading at the reference level, a 20 dB
 * level change read as a 20 LU difference, and inputs that give an invalid result. Samples are
 * interleaved, so the frame count passed is the sample count divided by the channel count.
 */
#include "platform/loudness_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A 1 kHz sine of the given peak level in every channel, as the EBU's own test signals are made.
std::vector<float> sine(double peakDbfs, int channels, int sampleRate, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    // dBFS to linear peak: -23 dBFS gives 10^(-23/20), about 0.0708.
    const double amplitude = std::pow(10.0, peakDbfs / 20.0);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * 1000.0 * i / sampleRate));
        // Interleaved layout: channel c of frame i is at index i * channels + c.
        for (int c = 0; c < channels; ++c) samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = value;
    }
    return samples;
}

TEST(LoudnessMeter, StereoSineAtMinus23ReadsMinus23Lufs) {
    // EBU Tech 3341, first case: a stereo 1 kHz sine at -23 dBFS is -23.0 LUFS (+-0.1).
    const auto samples = sine(-23.0, 2, 48000, 20.0);
    const auto loudness = platform::measureLoudness(samples.data(), samples.size() / 2, 2, 48000);
    ASSERT_TRUE(loudness.valid);
    EXPECT_NEAR(loudness.integratedLufs, -23.0, 0.1);
    // A steady sine's true peak is its own peak level, checked with a looser tolerance than the
    // loudness.
    EXPECT_NEAR(loudness.truePeakDbfs, -23.0, 0.2);
}

TEST(LoudnessMeter, LouderSignalReadsLouderByTheSameStep) {
    const auto quiet = sine(-30.0, 2, 44100, 10.0);
    const auto loud = sine(-10.0, 2, 44100, 10.0);
    const auto a = platform::measureLoudness(quiet.data(), quiet.size() / 2, 2, 44100);
    const auto b = platform::measureLoudness(loud.data(), loud.size() / 2, 2, 44100);
    ASSERT_TRUE(a.valid && b.valid);
    // Only the difference is checked, at 44.1 kHz, so the reading must scale one to one with
    // level.
    EXPECT_NEAR(b.integratedLufs - a.integratedLufs, 20.0, 0.1);
}

TEST(LoudnessMeter, NothingToMeasureIsNotValid) {
    const std::vector<float> one(2, 0.5f);
    // Each call makes one input empty: null data, zero frames, zero channels, zero sample rate.
    EXPECT_FALSE(platform::measureLoudness(nullptr, 10, 2, 48000).valid);
    EXPECT_FALSE(platform::measureLoudness(one.data(), 0, 2, 48000).valid);
    EXPECT_FALSE(platform::measureLoudness(one.data(), 1, 0, 48000).valid);
    EXPECT_FALSE(platform::measureLoudness(one.data(), 1, 2, 0).valid);
}

}  // namespace
