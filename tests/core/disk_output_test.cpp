// What the device was actually given: SDL's disk driver writes every mixed buffer to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/sound.h"
#include "platform/audio_system.h"
#include "support/test_songs.h"

using democore::Sound;
using democore::SoundStream;
using namespace testsongs;

namespace {

// Reads the disk driver's file as native floats, two per stereo frame with left first; a trailing
// partial float is dropped.
std::vector<float> readFloats(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

class DiskOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The disk driver writes what the device mixes into a file, here from a 2 s stereo float
        // song at 44100 Hz, so the mix can be compared sample by sample.
        useAudioDriver("disk");
        std::filesystem::create_directories("data/audio");
        writeSong("data/audio/song.wav", {kWavFloat, 44100, 2, 2.0});
    }
    void TearDown() override {
        // An assertion can leave the sound singleton alive; releasing it here lets the next test
        // create its own.
        if (Sound::instance() != nullptr) Sound::instance()->release();
    }
};

TEST_F(DiskOutputTest, TheMixIsTheSongTimesItsVolume) {
    struct Case {
        const char* name;
        bool soundOn;
        float volume;
        int plays;
        float gain;
    };
    const Case cases[] = {
        {"full", true, 1.0f, 1, 1.0f},       {"half", true, 0.5f, 1, 0.5f},         {"muted", true, 0.0f, 1, 0.0f},
        {"sound off", false, 1.0f, 1, 0.0f}, {"played twice", true, 1.0f, 2, 1.0f},  // the second play replaces the
                                                                                     // first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file, named by its index in the table, for example mixed_1.raw
        // for "half".
        const std::string output = std::string("mixed_") + std::to_string(&c - cases) + ".raw";
        // The file name must be in the environment before setUp opens the device.
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        Sound* sound = Sound::create();
        ASSERT_TRUE(sound->setUp());
        ASSERT_EQ(sound->system()->outputDriver(), "disk");
        ASSERT_EQ(sound->system()->outputRate(), 44100);
        SoundStream stream;
        ASSERT_TRUE(stream.load("data/audio/song.wav"));
        sound->setSoundOn(c.soundOn);
        sound->setVolume(&stream, c.volume);
        for (int i = 0; i < c.plays; ++i) stream.play();
        // Half a second of the song mixed is plenty to compare, and more than the checks below need.
        ASSERT_TRUE(waitFor([&] { return stream.getPosition() >= 500; }));
        stream.release();
        sound->release();  // closes the device, and with it the file

        const std::vector<float> mixed = readFloats(output);
        // More than 8192 stereo frames must have been mixed for the comparison to mean anything.
        ASSERT_GT(mixed.size(), 2u * 8192u) << "the device mixed next to nothing";
        std::size_t start = 0;
        while (start < mixed.size() && mixed[start] == 0.0f) start += 2;
        if (c.gain == 0.0f) {
            // At zero gain no left sample may be non-zero, so start must have run to the end.
            EXPECT_EQ(start, mixed.size()) << "sound at sample " << start;
            continue;
        }
        ASSERT_LT(start + 2 * 4000, mixed.size()) << "the song is missing from the mix";
        for (std::size_t f = 0; f < 4000; ++f) {
            // Both channels must match the song's generated signal times the case's gain for 4000
            // frames, within 1e-6.
            ASSERT_NEAR(mixed[start + 2 * f], signal(0, static_cast<std::int64_t>(f), 44100) * c.gain, 1e-6) << f;
            ASSERT_NEAR(mixed[start + 2 * f + 1], signal(1, static_cast<std::int64_t>(f), 44100) * c.gain, 1e-6) << f;
        }
    }
}

// Each system plays into one side only, so the check does not depend on when each one started.
TEST_F(DiskOutputTest, TwoSystemsAreMixedTogether) {
    setenv("SDL_DISKAUDIOFILE", "mixed.raw", 1);
    writeSong("left.wav", {kWavFloat, 44100, 2, 2.0, 0});
    writeSong("right.wav", {kWavFloat, 44100, 2, 2.0, 1});
    std::unique_ptr<platform::AudioSystem> systems[2];
    std::unique_ptr<platform::AudioSound> sounds[2];
    const char* files[2] = {"left.wav", "right.wav"};
    const float volumes[2] = {0.5f, 0.25f};
    platform::AudioChannel channels[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(platform::AudioSystem::create(systems[i]), platform::AudioResult::ok);
        ASSERT_EQ(systems[i]->init(4), platform::AudioResult::ok);
        ASSERT_EQ(systems[i]->createSound(readBytes(files[i]), sounds[i]), platform::AudioResult::ok);
        // Each sound is started paused, given its volume, and only then unpaused.
        ASSERT_EQ(systems[i]->playSound(*sounds[i], true, channels[i]), platform::AudioResult::ok);
        ASSERT_EQ(channels[i].setVolume(volumes[i]), platform::AudioResult::ok);
        ASSERT_EQ(channels[i].setPaused(false), platform::AudioResult::ok);
    }
    for (const platform::AudioChannel& channel : channels) {
        // Both channels must have played at least 500 ms before the systems are destroyed and the
        // file is read.
        ASSERT_TRUE(waitFor([&] {
            unsigned ms = 0;
            return channel.getPosition(ms) == platform::AudioResult::ok && ms >= 500;
        }));
    }
    systems[0].reset();
    systems[1].reset();

    const std::vector<float> mixed = readFloats("mixed.raw");
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        // Side 0 reads left samples from index 0 and side 1 reads right samples from index 1,
        // stepping a whole frame at a time.
        std::size_t start = static_cast<std::size_t>(side);
        while (start < mixed.size() && mixed[start] == 0.0f) start += 2;
        // The right side's signal starts at 0: step back to the frame before its first sound.
        if (side == 1 && start >= 2) start -= 2;
        ASSERT_LT(start + 2 * 4000, mixed.size()) << "this system's song is missing from the mix";
        for (std::size_t f = 0; f < 4000; ++f) {
            // Each side must hold its own song's signal scaled only by its own system's volume,
            // 0.5 or 0.25.
            ASSERT_NEAR(mixed[start + 2 * f], signal(side, static_cast<std::int64_t>(f), 44100) * volumes[side], 1e-6)
                << f;
        }
    }
}
