// The audio layer's offline output, as a video export pulls it: no device, exactly the frames
// asked for, every system's channels mixed in, and a song started between two pulls beginning
// at the first frame of the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_system.h"
#include "support/test_songs.h"

using platform::AudioChannel;
using platform::AudioResult;
using platform::AudioSound;
using platform::AudioSystem;
using namespace testsongs;

namespace {

constexpr int kRate = 44100;

std::unique_ptr<AudioSystem> openSystem() {
    std::unique_ptr<AudioSystem> system;
    EXPECT_EQ(AudioSystem::create(system), AudioResult::ok);
    EXPECT_EQ(system->init(8), AudioResult::ok);
    return system;
}

std::unique_ptr<AudioSound> makeSound(AudioSystem& system, const std::string& path) {
    writeSong(path, {kWavFloat, kRate, 2, 1.0});
    std::unique_ptr<AudioSound> sound;
    EXPECT_EQ(system.createSound(readBytes(path), sound), AudioResult::ok);
    return sound;
}

// `frames` stereo frames pulled in pieces of `piece`, as an export pulls one video frame's worth.
std::vector<float> pull(int frames, int piece) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (int at = 0; at < frames; at += piece) {
        AudioSystem::renderOfflineOutput(out.data() + static_cast<std::ptrdiff_t>(at) * 2, std::min(piece, frames - at));
    }
    return out;
}

float worstError(const std::vector<float>& mixed, std::int64_t songFrameAtZero, int firstFrame, int frames,
                 float gain = 1.0f) {
    float worst = 0.0f;
    for (int f = firstFrame; f < firstFrame + frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const float want = gain * signal(c, f - songFrameAtZero, kRate);
            worst = std::max(worst, std::fabs(mixed[static_cast<std::size_t>(f) * 2 + c] - want));
        }
    }
    return worst;
}

}  // namespace

class AudioOfflineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Nothing here may reach a device: an unusable driver makes any attempt fail.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        ASSERT_TRUE(AudioSystem::useOfflineOutput(kRate, 2));
    }
    void TearDown() override { AudioSystem::useDeviceOutput(); }
};

TEST_F(AudioOfflineTest, TheMixIsTheSongSampleForSampleWithItsPositionInPulledFrames) {
    auto system = openSystem();
    EXPECT_EQ(system->outputDriver(), "offline");
    EXPECT_EQ(system->outputRate(), kRate);
    std::string name;
    EXPECT_EQ(system->getDriverName(0, name), AudioResult::ok);
    EXPECT_EQ(name, "offline");

    auto sound = makeSound(*system, "song.wav");
    // Nothing plays yet: silence, and no time passes for anybody.
    const std::vector<float> before = pull(2000, 1470);
    EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](float s) { return s == 0.0f; }));

    AudioChannel channel;
    ASSERT_EQ(system->playSound(*sound, false, channel), AudioResult::ok);
    const std::vector<float> mixed = pull(22050, 1470);  // fifteen frames of a 30 fps video
    EXPECT_LT(worstError(mixed, 0, 0, 22050), 1e-6f);
    unsigned ms = 0;
    ASSERT_EQ(channel.getPosition(ms), AudioResult::ok);
    EXPECT_EQ(ms, 500u);  // the position is what was pulled, not what the wall clock says
}

TEST_F(AudioOfflineTest, EverySystemIsMixedAndASongStartsAtTheNextPulledFrame) {
    auto first = openSystem();
    auto second = openSystem();  // the demo's Sound and the poem disk's jukebox each have one
    auto a = makeSound(*first, "a.wav");
    auto b = makeSound(*second, "b.wav");
    AudioChannel playingA;
    ASSERT_EQ(first->playSound(*a, false, playingA), AudioResult::ok);
    ASSERT_EQ(playingA.setVolume(0.5f), AudioResult::ok);
    std::vector<float> mixed = pull(735, 735);
    // Requested between two pulls, as a key in the middle of a video frame.
    AudioChannel playingB;
    ASSERT_EQ(second->playSound(*b, false, playingB), AudioResult::ok);
    const std::vector<float> more = pull(735, 735);
    mixed.insert(mixed.end(), more.begin(), more.end());

    EXPECT_LT(worstError(mixed, 0, 0, 735, 0.5f), 1e-6f);
    float worst = 0.0f;
    for (int f = 735; f < 1470; ++f) {
        for (int c = 0; c < 2; ++c) {
            const float want = std::clamp(0.5f * signal(c, f, kRate) + signal(c, f - 735, kRate), -1.0f, 1.0f);
            worst = std::max(worst, std::fabs(mixed[static_cast<std::size_t>(f) * 2 + c] - want));
        }
    }
    EXPECT_LT(worst, 1e-6f);
}

TEST_F(AudioOfflineTest, TheOutputIsChosenOnlyWhileNoSystemIsOpen) {
    auto system = openSystem();
    EXPECT_FALSE(AudioSystem::useOfflineOutput(48000, 2));
    AudioSystem::useDeviceOutput();  // refused too: the open system keeps mixing offline
    EXPECT_TRUE(AudioSystem::offlineOutput());
    system.reset();
    EXPECT_FALSE(AudioSystem::useOfflineOutput(1000, 2));  // not a rate
    EXPECT_FALSE(AudioSystem::useOfflineOutput(44100, 0));
    EXPECT_TRUE(AudioSystem::useOfflineOutput(48000, 1));
    auto mono = openSystem();
    EXPECT_EQ(mono->outputRate(), 48000);
}
