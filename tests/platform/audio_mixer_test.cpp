// The mixer driven by hand, frame by frame, without a device: positions, gains, the end of a
// sound, seeks and channel handles.
#include <gtest/gtest.h>

#include "platform/audio_mixer.h"
#include "support/test_songs.h"

using platform::AudioResult;
using platform::ChannelId;
using platform::Mixer;
using platform::SoundData;
using namespace testsongs;

namespace {

constexpr int kRate = 44100;

// Writes, reads and probes a test song. It uses EXPECT rather than ASSERT because gtest's ASSERT
// macros only work in functions returning void.
std::shared_ptr<SoundData> makeSound(const std::string& path, const SongShape& format) {
    writeSong(path, format);
    auto data = std::make_shared<SoundData>();
    data->bytes = readBytes(path);
    EXPECT_EQ(probeSound(*data), AudioResult::ok);
    return data;
}

// Prefilled with 7 so that any sample mix leaves unwritten shows up; the tests that expect silence
// rely on mix overwriting every value. The size is frames times the mixer's output channels.
std::vector<float> mixFrames(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * mixer.outputChannels()), 7.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// 12345 stands out if getPosition reports ok without writing the position.
unsigned positionOf(Mixer& mixer, ChannelId id) {
    unsigned ms = 12345;
    EXPECT_EQ(mixer.getPosition(id, ms), AudioResult::ok);
    return ms;
}

}  // namespace

// The arguments are output rate, output channels and channel slots, as the later tests show. At
// 44100 Hz, 22050 mixed frames are 500 ms. While paused, a whole second of mixing yields zeros and
// leaves the position there; after that, 4410 frames add 100 ms, giving 600.
TEST(MixerTest, PositionCountsTheFramesMixedAndHoldsWhilePaused) {
    Mixer mixer(kRate, 2, 4);
    ChannelId id;
    ASSERT_EQ(mixer.start(makeSound("song.wav", {kWavFloat, kRate, 2, 2.0}), false, id), AudioResult::ok);
    EXPECT_EQ(positionOf(mixer, id), 0u);
    mixFrames(mixer, kRate / 2);
    EXPECT_EQ(positionOf(mixer, id), 500u);

    ASSERT_EQ(mixer.setPaused(id, true), AudioResult::ok);
    const std::vector<float> paused = mixFrames(mixer, kRate);
    EXPECT_EQ(positionOf(mixer, id), 500u);
    EXPECT_EQ(paused, std::vector<float>(paused.size(), 0.0f));

    ASSERT_EQ(mixer.setPaused(id, false), AudioResult::ok);
    mixFrames(mixer, kRate / 10);
    EXPECT_EQ(positionOf(mixer, id), 600u);
}

// The mixer resamples each song to 44100 Hz by linear interpolation, and output frame f falls at
// source time f / 44100 s. At 48000 Hz, f = 97 lands on source position 105.58, so the expected
// sample is the signal at 105 plus 0.58 of the way to 106.
TEST(MixerTest, SoundsAtOtherRatesKeepRealTimeAndTheirShape) {
    for (const int rate : {11025, 22050, 48000, 96000}) {
        SCOPED_TRACE(rate);
        Mixer mixer(kRate, 2, 1);
        ChannelId id;
        ASSERT_EQ(mixer.start(makeSound("song" + std::to_string(rate) + ".wav", {kWavFloat, rate, 2, 2.0}), false, id),
                  AudioResult::ok);
        const std::vector<float> out = mixFrames(mixer, kRate);
        // One second of output is 1000 ms of song whatever the song's rate, give or take a
        // millisecond of rounding.
        EXPECT_NEAR(positionOf(mixer, id), 1000u, 1u);
        // Linear interpolation stays close to the signal at the output frame's time.
        for (int f = 0; f < kRate; f += 97) {
            const double t = static_cast<double>(f) / kRate;
            const auto sourceFrame = static_cast<std::int64_t>(std::floor(t * rate));
            const double frac = t * rate - static_cast<double>(sourceFrame);
            for (int c = 0; c < 2; ++c) {
                const float a = signal(c, sourceFrame, rate);
                const float b = signal(c, sourceFrame + 1, rate);
                ASSERT_NEAR(out[f * 2 + c], a + (b - a) * frac, 1e-4) << "frame " << f;
            }
        }
    }
}

// Gain is the volume clamped to at most 1, so 3.0 plays like 1.0. A mono song feeds its one
// channel to both sides, a mono output takes the mean of left and right, and outputs past the
// second stay at 0.
TEST(MixerTest, OutputIsTheSignalTimesTheGain) {
    struct Case {
        const char* name;
        int songChannels;
        int outputChannels;
        float volume;
    };
    const Case cases[] = {
        {"stereo full", 2, 2, 1.0f},       {"stereo half", 2, 2, 0.5f},          {"stereo silent", 2, 2, 0.0f},
        {"mono song doubled", 1, 2, 1.0f}, {"mono output averaged", 2, 1, 1.0f}, {"above one clamps", 2, 2, 3.0f},
        {"six speakers", 2, 6, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(kRate, c.outputChannels, 1);
        ChannelId id;
        const std::string path = std::string("song") + std::to_string(c.songChannels) + ".wav";
        ASSERT_EQ(mixer.start(makeSound(path, {kWavFloat, kRate, c.songChannels, 0.5}), false, id), AudioResult::ok);
        ASSERT_EQ(mixer.setVolume(id, c.volume), AudioResult::ok);
        const float gain = std::min(c.volume, 1.0f);
        const std::vector<float> out = mixFrames(mixer, 3000);
        for (int f = 0; f < 3000; ++f) {
            const float left = signal(0, f, kRate) * gain;
            const float right = (c.songChannels == 1 ? signal(0, f, kRate) : signal(1, f, kRate)) * gain;
            const float* frame = out.data() + f * c.outputChannels;
            if (c.outputChannels == 1) {
                ASSERT_NEAR(frame[0], 0.5f * (left + right), 1e-6) << f;
                continue;
            }
            ASSERT_NEAR(frame[0], left, 1e-6) << f;
            ASSERT_NEAR(frame[1], right, 1e-6) << f;
            for (int extra = 2; extra < c.outputChannels; ++extra) ASSERT_EQ(frame[extra], 0.0f);
        }
    }
}

// At frame 0 the test song is 0.5 on the left and 0 on the right, so three channels sum to 1.5 on
// the left, clipped to 1.0.
TEST(MixerTest, ChannelsAddUpAndTheSumIsClipped) {
    Mixer mixer(kRate, 2, 4);
    const auto sound = makeSound("song.wav", {kWavFloat, kRate, 2, 0.5});
    ChannelId first;
    ChannelId second;
    ChannelId third;
    ASSERT_EQ(mixer.start(sound, false, first), AudioResult::ok);
    ASSERT_EQ(mixer.start(sound, false, second), AudioResult::ok);
    ASSERT_EQ(mixer.start(sound, false, third), AudioResult::ok);
    const std::vector<float> out = mixFrames(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // three times 0.5, clipped
    EXPECT_FLOAT_EQ(out[1], 0.0f);
}

// 0.1 s is 4410 frames, so frame 4409 still sounds and every frame after it is silent. The
// position stays at 100 ms and isPlaying reports false, even after a further second of mixing.
TEST(MixerTest, ASoundThatEndsStaysAtItsEndInSilence) {
    Mixer mixer(kRate, 2, 1);
    ChannelId id;
    ASSERT_EQ(mixer.start(makeSound("short.wav", {kWavFloat, kRate, 2, 0.1}), false, id), AudioResult::ok);
    const std::vector<float> out = mixFrames(mixer, kRate / 5);
    EXPECT_EQ(positionOf(mixer, id), 100u);
    EXPECT_NE(out[2 * 4409], 0.0f);
    for (std::size_t i = 2 * 4410; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    bool playing = true;
    ASSERT_EQ(mixer.isPlaying(id, playing), AudioResult::ok);
    EXPECT_FALSE(playing);

    const std::vector<float> later = mixFrames(mixer, kRate);
    EXPECT_EQ(positionOf(mixer, id), 100u);
    EXPECT_EQ(later, std::vector<float>(later.size(), 0.0f));

    // The channel is still there: moving back into the sound plays it again.
    ASSERT_EQ(mixer.setPosition(id, 50), AudioResult::ok);
    ASSERT_EQ(mixer.isPlaying(id, playing), AudioResult::ok);
    EXPECT_TRUE(playing);
    // 50 ms lands on frame 2205, since 50 × 44100 / 1000 = 2205.
    EXPECT_NEAR(mixFrames(mixer, 1)[0], signal(0, 2205, kRate), 1e-6);
}

// For each format the reference is a plain 2 s mix from the start. 1234 ms rounds up to frame
// 54420, since 1234 × 44100 / 1000 = 54419.4. After 5000 frames have already played, the seek must
// continue from that frame sample for sample. 2000 ms, the very end, is accepted, while 2001 is
// refused and the position is left unchanged.
TEST(MixerTest, SetPositionLandsOnThatSampleAndRefusesPositionsPastTheEnd) {
    for (const int format : {kWavFloat, kFlac, kOgg}) {
        SCOPED_TRACE(format);
        const auto sound = makeSound("seek" + std::to_string(format), {format, kRate, 2, 2.0});
        // What a plain read gives at 1234 ms; lossy formats are compared with themselves.
        Mixer reference(kRate, 2, 1);
        ChannelId whole;
        ASSERT_EQ(reference.start(sound, false, whole), AudioResult::ok);
        const std::vector<float> all = mixFrames(reference, 2 * kRate);
        const std::size_t at = (static_cast<std::size_t>(1234) * kRate + 999) / 1000;  // the first frame at or after

        Mixer mixer(kRate, 2, 1);
        ChannelId id;
        ASSERT_EQ(mixer.start(sound, false, id), AudioResult::ok);
        mixFrames(mixer, 5000);
        ASSERT_EQ(mixer.setPosition(id, 1234), AudioResult::ok);
        EXPECT_EQ(positionOf(mixer, id), 1234u);
        const std::vector<float> out = mixFrames(mixer, 6000);
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], all[at * 2 + i], 1e-4) << i;

        const unsigned before = positionOf(mixer, id);
        EXPECT_EQ(mixer.setPosition(id, 2001), AudioResult::invalidPosition);
        EXPECT_EQ(positionOf(mixer, id), before);
        EXPECT_EQ(mixer.setPosition(id, 2000), AudioResult::ok);
        EXPECT_EQ(positionOf(mixer, id), 2000u);
    }
}

// With two slots, a third start fails until a stop frees one. The freed slot is reused under the
// same index, yet the old handle stays invalid, so a handle holds more than its index. stopSound
// ends every channel of that sound at once, and handles with a negative or too-large index are
// refused.
TEST(MixerTest, StoppedChannelsGoStaleAndSlotsAreReused) {
    Mixer mixer(kRate, 2, 2);
    const auto sound = makeSound("song.wav", {kWavFloat, kRate, 2, 0.5});
    ChannelId first;
    ChannelId second;
    ChannelId third;
    ASSERT_EQ(mixer.start(sound, false, first), AudioResult::ok);
    ASSERT_EQ(mixer.start(sound, true, second), AudioResult::ok);
    EXPECT_EQ(mixer.start(sound, false, third), AudioResult::channelsExhausted);

    ASSERT_EQ(mixer.stop(first), AudioResult::ok);
    unsigned ms = 0;
    EXPECT_EQ(mixer.getPosition(first, ms), AudioResult::invalidHandle);
    EXPECT_EQ(mixer.stop(first), AudioResult::invalidHandle);
    ASSERT_EQ(mixer.start(sound, false, third), AudioResult::ok);
    EXPECT_EQ(third.index, first.index);
    EXPECT_EQ(mixer.setVolume(first, 0.0f), AudioResult::invalidHandle);  // the old handle names the old use
    EXPECT_EQ(mixer.getPosition(third, ms), AudioResult::ok);

    mixer.stopSound(sound.get());
    EXPECT_EQ(mixer.getPosition(second, ms), AudioResult::invalidHandle);
    EXPECT_EQ(mixer.getPosition(third, ms), AudioResult::invalidHandle);
    EXPECT_EQ(mixer.getPosition(ChannelId{-1, 0}, ms), AudioResult::invalidHandle);
    EXPECT_EQ(mixer.getPosition(ChannelId{99, 1}, ms), AudioResult::invalidHandle);
}

// A muted channel mixes zeros, but its position follows a heard channel's exactly across uneven
// chunk sizes, and once it is heard again it plays the very same samples. Muted past the song's
// end, it stops at 2000 ms and reports not playing.
TEST(MixerTest, ASilentChannelKeepsTimeAndPlaysOnFromThereWhenItIsHeardAgain) {
    const auto data = makeSound("song.wav", {kWavFloat, kRate, 2, 2.0});
    Mixer silent(kRate, 2, 4), loud(kRate, 2, 4);
    ChannelId quiet, heard;
    ASSERT_EQ(silent.start(data, false, quiet), AudioResult::ok);
    ASSERT_EQ(loud.start(data, false, heard), AudioResult::ok);
    ASSERT_EQ(silent.setVolume(quiet, 0.0f), AudioResult::ok);

    for (const int frames : {1000, 4096, 9999, 441}) {
        const std::vector<float> out = mixFrames(silent, frames);
        EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));
        mixFrames(loud, frames);
        EXPECT_EQ(positionOf(silent, quiet), positionOf(loud, heard));
    }
    // Heard again: the very samples the loud channel plays at the same place.
    ASSERT_EQ(silent.setVolume(quiet, 1.0f), AudioResult::ok);
    EXPECT_EQ(mixFrames(silent, 2000), mixFrames(loud, 2000));

    // Silence runs to the end of the sound and stays there, like playback does.
    ASSERT_EQ(silent.setVolume(quiet, 0.0f), AudioResult::ok);
    mixFrames(silent, 3 * kRate);
    EXPECT_EQ(positionOf(silent, quiet), 2000u);
    bool playing = true;
    ASSERT_EQ(silent.isPlaying(quiet, playing), AudioResult::ok);
    EXPECT_FALSE(playing);
}
