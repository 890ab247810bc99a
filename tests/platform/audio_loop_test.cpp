// A channel going round a loop, mixed by hand without a device: it stays in the loop, plays
// every sample of it in order, and fades the jump back so that the wave has no step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_mixer.h"
#include "support/test_songs.h"

using platform::AudioResult;
using platform::ChannelId;
using platform::Mixer;
using platform::SoundData;
using namespace testsongs;

namespace {

constexpr int kRate = 44100;
// 1000 ms to 1251 ms: the 440 Hz wave stands at +0.5 at the start and near -0.5 at the end,
// so a plain jump back would be a step of almost the whole range.
constexpr unsigned kStartMs = 1000;
constexpr unsigned kEndMs = 1251;
constexpr std::int64_t kFadeFrames = kRate * Mixer::kLoopFadeMs / 1000;

std::int64_t frameAt(unsigned ms) { return (static_cast<std::int64_t>(ms) * kRate + 999) / 1000; }

std::shared_ptr<SoundData> makeSound(const std::string& path, const SongShape& format) {
    writeSong(path, format);
    auto data = std::make_shared<SoundData>();
    data->bytes = readBytes(path);
    EXPECT_EQ(probeSound(*data), AudioResult::ok);
    return data;
}

std::vector<float> mixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    mixer.mix(out.data(), frames);
    return out;
}

unsigned positionOf(Mixer& mixer, ChannelId id) {
    unsigned ms = 0;
    EXPECT_EQ(mixer.getPosition(id, ms), AudioResult::ok);
    return ms;
}

// The whole sound as a channel that never loops plays it.
std::vector<float> plainMix(const std::shared_ptr<SoundData>& sound, int frames) {
    Mixer mixer(kRate, 2, 1);
    ChannelId id;
    EXPECT_EQ(mixer.start(sound, false, id), AudioResult::ok);
    return mixFrames(mixer, frames);
}

}  // namespace

TEST(MixerLoop, GoesRoundPlayingEverySampleInOrderWithoutAStep) {
    for (const int format : {kWavFloat, kOgg}) {
        SCOPED_TRACE(format);
        const auto sound = makeSound("loop" + std::to_string(format), {format, kRate, 2, 2.0});
        const std::vector<float> all = plainMix(sound, 2 * kRate);
        const std::int64_t start = frameAt(kStartMs), end = frameAt(kEndMs), length = end - start;
        // Without the fade the wave would jump by this much at every lap.
        ASSERT_GT(std::abs(all[static_cast<std::size_t>(end) * 2] - all[static_cast<std::size_t>(start) * 2]), 0.8f);

        Mixer mixer(kRate, 2, 1);
        ChannelId id;
        ASSERT_EQ(mixer.start(sound, false, id), AudioResult::ok);
        ASSERT_EQ(mixer.setPosition(id, 1200), AudioResult::ok);
        ASSERT_EQ(mixer.setLoop(id, kStartMs, kEndMs), AudioResult::ok);
        std::vector<float> out;
        for (int chunk = 0; chunk < 120; ++chunk) {
            const std::vector<float> part = mixFrames(mixer, 512);
            out.insert(out.end(), part.begin(), part.end());
            const unsigned at = positionOf(mixer, id);
            ASSERT_GE(at, kStartMs);
            ASSERT_LT(at, kEndMs);
        }

        // Frame by frame: the loop's own samples, except while the end's sound fades out.
        std::int64_t source = frameAt(1200);
        std::int64_t sinceJump = kFadeFrames;
        int laps = 0;
        float steepest = 0.0f;
        for (std::size_t f = 0; f < out.size() / 2; ++f) {
            if (f > 0) steepest = std::max(steepest, std::abs(out[f * 2] - out[f * 2 - 2]));
            if (sinceJump >= kFadeFrames) {
                ASSERT_NEAR(out[f * 2], all[static_cast<std::size_t>(source) * 2], 1e-4) << "frame " << f;
                ASSERT_NEAR(out[f * 2 + 1], all[static_cast<std::size_t>(source) * 2 + 1], 1e-4) << "frame " << f;
            }
            ++source;
            ++sinceJump;
            if (source == end) {
                source = start;
                sinceJump = 0;
                ++laps;
            }
        }
        EXPECT_GE(laps, 5);
        // The steepest step of the 440 Hz wave itself is 0.031 a frame.
        EXPECT_LT(steepest, 0.04f);
        EXPECT_EQ(positionOf(mixer, id), static_cast<unsigned>((start + (frameAt(1200) - start + 120 * 512) % length) * 1000 / kRate));
    }
}

TEST(MixerLoop, APositionPastTheEndGoesRoundAtOnceAndClearingPlaysOn) {
    const auto sound = makeSound("song.wav", {kWavFloat, kRate, 2, 2.0});
    const std::vector<float> all = plainMix(sound, 2 * kRate);
    Mixer mixer(kRate, 2, 1);
    ChannelId id;
    ASSERT_EQ(mixer.start(sound, false, id), AudioResult::ok);
    ASSERT_EQ(mixer.setPosition(id, 1800), AudioResult::ok);
    ASSERT_EQ(mixer.setLoop(id, kStartMs, kEndMs), AudioResult::ok);
    const std::int64_t start = frameAt(kStartMs), end = frameAt(kEndMs);
    const std::int64_t landed = start + (frameAt(1800) - end) % (end - start);
    // Moved there as by a seek: nothing of the old place is faded in.
    EXPECT_NEAR(mixFrames(mixer, 1)[0], all[static_cast<std::size_t>(landed) * 2], 1e-6);

    ASSERT_EQ(mixer.clearLoop(id), AudioResult::ok);
    mixFrames(mixer, kRate / 2);
    EXPECT_GT(positionOf(mixer, id), kEndMs);
}

TEST(MixerLoop, AnEmptySpanIsRefusedAndAnEndPastTheSoundGoesRoundAtItsEnd) {
    const auto sound = makeSound("song.wav", {kWavFloat, kRate, 2, 2.0});
    Mixer mixer(kRate, 2, 1);
    ChannelId id;
    ASSERT_EQ(mixer.start(sound, false, id), AudioResult::ok);
    EXPECT_EQ(mixer.setLoop(id, 1500, 1500), AudioResult::invalidParam);
    EXPECT_EQ(mixer.setLoop(id, 1500, 1000), AudioResult::invalidParam);
    EXPECT_EQ(mixer.setLoop(id, 3000, 4000), AudioResult::invalidParam);  // starts past the sound
    EXPECT_EQ(mixer.setLoop(ChannelId{5, 1}, 0, 100), AudioResult::invalidHandle);

    ASSERT_EQ(mixer.setLoop(id, 1500, 9000), AudioResult::ok);
    ASSERT_EQ(mixer.setPosition(id, 1500), AudioResult::ok);
    for (int chunk = 0; chunk < 10; ++chunk) {
        const std::vector<float> out = mixFrames(mixer, kRate / 4);
        float loudest = 0.0f;
        for (float sample : out) loudest = std::max(loudest, std::abs(sample));
        EXPECT_GT(loudest, 0.4f) << "chunk " << chunk;  // never stuck silent at the end
        const unsigned at = positionOf(mixer, id);
        EXPECT_GE(at, 1500u);
        EXPECT_LT(at, 2000u);
    }
    bool playing = false;
    ASSERT_EQ(mixer.isPlaying(id, playing), AudioResult::ok);
    EXPECT_TRUE(playing);
}

TEST(MixerLoop, ASilentChannelGoesRoundInStepWithAHeardOne) {
    const auto sound = makeSound("song.wav", {kWavFloat, kRate, 2, 2.0});
    Mixer silent(kRate, 2, 1), loud(kRate, 2, 1);
    ChannelId quiet, heard;
    ASSERT_EQ(silent.start(sound, false, quiet), AudioResult::ok);
    ASSERT_EQ(loud.start(sound, false, heard), AudioResult::ok);
    ASSERT_EQ(silent.setVolume(quiet, 0.0f), AudioResult::ok);
    for (Mixer* mixer : {&silent, &loud}) {
        const ChannelId id = mixer == &silent ? quiet : heard;
        ASSERT_EQ(mixer->setPosition(id, 900), AudioResult::ok);
        ASSERT_EQ(mixer->setLoop(id, kStartMs, kEndMs), AudioResult::ok);
    }
    for (const int frames : {4410, 30000, 25000, 441, 17}) {
        mixFrames(silent, frames);
        mixFrames(loud, frames);
        EXPECT_EQ(positionOf(silent, quiet), positionOf(loud, heard));
        EXPECT_GE(positionOf(silent, quiet), kStartMs);
    }
}
