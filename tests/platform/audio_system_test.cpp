// The layer on a real SDL audio device (the dummy driver, which consumes audio in real time).
#include "platform/audio_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/log_capture.h"
#include "support/test_songs.h"

using platform::AudioChannel;
using platform::AudioResult;
using platform::AudioSound;
using platform::AudioSystem;
using platform::SpeakerMode;
using namespace testsongs;

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
// returning void; init asks for eight channels on whichever driver SetUp chose.
std::unique_ptr<AudioSystem> openSystem() {
    std::unique_ptr<AudioSystem> system;
    EXPECT_EQ(AudioSystem::create(system), AudioResult::ok);
    EXPECT_EQ(system->init(8), AudioResult::ok);
    return system;
}

// The song is first written to disk in the given shape, then its bytes are handed to the system; a
// failed decode is reported as a test failure and returns a null pointer.
std::unique_ptr<AudioSound> makeSound(AudioSystem& system, const std::string& path, const SongShape& format) {
    writeSong(path, format);
    std::unique_ptr<AudioSound> sound;
    EXPECT_EQ(system.createSound(readBytes(path), sound), AudioResult::ok);
    return sound;
}

// Position in milliseconds; a failed query is a test failure and reads as zero.
unsigned positionOf(const AudioChannel& channel) {
    unsigned ms = 0;
    EXPECT_EQ(channel.getPosition(ms), AudioResult::ok);
    return ms;
}

}  // namespace

// SetUp selects the dummy driver before each test; the LogCapture member collects what the layer
// logs, so tests can demand no message or exactly one.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override { useAudioDriver("dummy"); }
    LogCapture log;
};

TEST_F(AudioSystemTest, DriverQueriesDescribeTheDummyOutput) {
    std::unique_ptr<AudioSystem> system;
    ASSERT_EQ(AudioSystem::create(system), AudioResult::ok);
    unsigned version = 0;
    ASSERT_EQ(system->getVersion(version), AudioResult::ok);
    EXPECT_GE(version, AudioSystem::kMinimumVersion);
    unsigned caps = 0;
    SpeakerMode mode = SpeakerMode::mono;
    ASSERT_EQ(system->getDriverCaps(0, caps, mode), AudioResult::ok);
    EXPECT_EQ(caps & platform::kCapsHardwareEmulated, platform::kCapsHardwareEmulated);
    std::string name;
    ASSERT_EQ(system->getDriverName(0, name), AudioResult::ok);
    EXPECT_EQ(name.rfind("dummy", 0), 0u) << name;
    EXPECT_EQ(system->getDriverName(5, name), AudioResult::invalidDriver);
    EXPECT_EQ(system->getDriverCaps(-1, caps, mode), AudioResult::invalidDriver);

    // Buffer size and software format are accepted only before init: 1024 is taken, 1000 is
    // refused, and the 48000 set here is the rate outputRate reports afterwards.
    ASSERT_EQ(system->setBufferSize(1024), AudioResult::ok);
    EXPECT_EQ(system->setBufferSize(1000), AudioResult::invalidParam);
    ASSERT_EQ(system->setSoftwareFormat(48000), AudioResult::ok);
    ASSERT_EQ(system->init(100), AudioResult::ok);
    EXPECT_EQ(system->outputDriver(), "dummy");
    EXPECT_EQ(system->outputRate(), 48000);
    EXPECT_EQ(system->init(100), AudioResult::alreadyInitialised);
    EXPECT_EQ(system->setSpeakerMode(SpeakerMode::stereo), AudioResult::alreadyInitialised);
    EXPECT_TRUE(log.messages().empty());
}

// Depends on the dummy driver consuming audio in real time, so waitFor polls until the position
// moves instead of expecting a fixed value; lengthMs of the five-second song must be within 1 ms
// of 5000.
TEST_F(AudioSystemTest, PositionAdvancesWithRealTimeAndStopsWhilePaused) {
    auto system = openSystem();
    auto sound = makeSound(*system, "song.ogg", {kOgg, 44100, 2, 5.0});
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->lengthMs(), 5000u, 1u);
    AudioChannel channel;
    ASSERT_EQ(system->playSound(*sound, false, channel), AudioResult::ok);
    ASSERT_TRUE(waitFor([&] { return positionOf(channel) > 0; }));
    EXPECT_LT(positionOf(channel), 5000u);

    // While paused, 250 ms of sleep must leave the position exactly unchanged, not merely close.
    ASSERT_EQ(channel.setPaused(true), AudioResult::ok);
    const unsigned paused = positionOf(channel);
    sleepMs(250);
    EXPECT_EQ(positionOf(channel), paused);

    ASSERT_EQ(channel.setPaused(false), AudioResult::ok);
    EXPECT_TRUE(waitFor([&] { return positionOf(channel) > paused; }));
}

// The music channel is started with the flag set and must still read exactly 3000 after the
// jukebox has moved; the jukebox staying below 3000 shows it did not take the other channel's
// position.
TEST_F(AudioSystemTest, TwoSystemsPlayIndependently) {
    auto music = openSystem();
    auto jukebox = openSystem();
    auto song = makeSound(*music, "a.wav", {kWav16, 44100, 2, 5.0});
    auto other = makeSound(*jukebox, "b.flac", {kFlac, 22050, 1, 5.0});
    AudioChannel musicChannel;
    AudioChannel jukeboxChannel;
    ASSERT_EQ(music->playSound(*song, true, musicChannel), AudioResult::ok);
    ASSERT_EQ(jukebox->playSound(*other, false, jukeboxChannel), AudioResult::ok);
    ASSERT_EQ(musicChannel.setPosition(3000), AudioResult::ok);
    ASSERT_TRUE(waitFor([&] { return positionOf(jukeboxChannel) > 0; }));
    EXPECT_EQ(positionOf(musicChannel), 3000u);
    const unsigned jukeboxAt = positionOf(jukeboxChannel);
    EXPECT_LT(jukeboxAt, 3000u);

    // A sound belongs to its system; closing one system leaves the other playing.
    AudioChannel wrong;
    // A sound created by the jukebox is refused by music with invalidParam; after close, music's
    // channel handle is invalid and playing again gives notInitialised, while the jukebox keeps
    // advancing past jukeboxAt.
    EXPECT_EQ(music->playSound(*other, false, wrong), AudioResult::invalidParam);
    music->close();
    unsigned ms = 0;
    EXPECT_EQ(musicChannel.getPosition(ms), AudioResult::invalidHandle);
    EXPECT_EQ(music->playSound(*song, false, wrong), AudioResult::notInitialised);
    EXPECT_TRUE(waitFor([&] { return positionOf(jukeboxChannel) > jukeboxAt; }));
}

// Resetting the sound invalidates the channel and every copy of its handle; a default-constructed
// channel is invalid from the start.
TEST_F(AudioSystemTest, ReleasingASoundStopsItsChannels) {
    auto system = openSystem();
    auto sound = makeSound(*system, "song.wav", {kWav16, 44100, 2, 1.0});
    AudioChannel channel;
    ASSERT_EQ(system->playSound(*sound, false, channel), AudioResult::ok);
    const AudioChannel copy = channel;
    sound.reset();
    bool playing = true;
    EXPECT_EQ(channel.isPlaying(playing), AudioResult::invalidHandle);
    EXPECT_EQ(copy.stop(), AudioResult::invalidHandle);
    EXPECT_EQ(AudioChannel().setVolume(1.0f), AudioResult::invalidHandle);
}

// createSound before init fails with notInitialised and leaves the out pointer null.
TEST_F(AudioSystemTest, CreateSoundNeedsAnOpenSystem) {
    std::unique_ptr<AudioSystem> system;
    ASSERT_EQ(AudioSystem::create(system), AudioResult::ok);
    writeSong("song.wav");
    std::unique_ptr<AudioSound> sound;
    EXPECT_EQ(system->createSound(readBytes("song.wav"), sound), AudioResult::notInitialised);
    EXPECT_EQ(sound, nullptr);
}

// Overrides SetUp's choice with a driver that cannot open; init must still succeed on dummy and
// log exactly one line with the given prefix that names the fallback.
TEST_F(AudioSystemTest, AnUnusableDriverFallsBackToTheSilentDummyDriver) {
    useAudioDriver("no-such-driver");
    auto system = openSystem();
    EXPECT_EQ(system->outputDriver(), "dummy");
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("no audio device could be opened (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("playing silently on the dummy driver"), std::string::npos) << lines[0];

    auto sound = makeSound(*system, "song.wav", {kWav16, 44100, 2, 2.0});
    AudioChannel channel;
    ASSERT_EQ(system->playSound(*sound, false, channel), AudioResult::ok);
    EXPECT_TRUE(waitFor([&] { return positionOf(channel) > 0; }));  // still a time base for the demo
}
