// The demo's music through `Sound` and `SoundStream`, on SDL's dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/sound.h"
#include "support/log_capture.h"
#include "support/test_songs.h"

using democore::Sound;
using democore::SoundStream;
using namespace testsongs;

namespace {}  // namespace

// Each test uses SDL's "dummy" audio driver, so no sound hardware is needed, and makes its own
// `Sound` singleton with sound switched on.
class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        useAudioDriver("dummy");
        std::filesystem::create_directories("data/audio");
        sound = Sound::create();
        // An ASSERT in SetUp ends the test before its body if the sound system cannot be set up.
        ASSERT_TRUE(sound->setUp());
        sound->setSoundOn(true);
    }
    void TearDown() override {
        // The stream is released before the `Sound`. `instance()` is checked first because some
        // tests release the `Sound` themselves.
        stream.release();
        if (Sound::instance() != nullptr) Sound::instance()->release();
    }
    // A loaded stream, paused at `ms`, so positions can be compared exactly.
    void loadPausedAt(unsigned ms, double seconds = 5.0) {
        writeSong("data/audio/song.ogg", {kOgg, 44100, 2, seconds});
        ASSERT_TRUE(stream.load("data/audio/song.ogg"));
        // A stream has no position until `play` (see the load test), so `play` comes first.
        // `pause` then holds it, so the position set afterwards can be compared exactly.
        stream.play();
        stream.pause();
        stream.setPosition(ms);
        ASSERT_EQ(stream.getPosition(), ms);
    }

    LogCapture log;
    Sound* sound = nullptr;
    SoundStream stream;
};

// A second `Sound::create` throws `std::logic_error` with this exact message while one exists.
// After `release`, `instance()` is null and `create` works again.
TEST_F(SoundStreamTest, OnlyOneSoundAtATime) {
    try {
        Sound::create();
        FAIL() << "a second Sound was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "One instance of class Sound allready running");
    }
    EXPECT_EQ(Sound::instance(), sound);
    sound->release();
    EXPECT_EQ(Sound::instance(), nullptr);
    EXPECT_NE(Sound::create(), nullptr);
}

// Three formats at different rates and channel counts; the length is the duration in milliseconds,
// e.g. 2.25 s gives 2250.
TEST_F(SoundStreamTest, LoadsEveryFormatWithItsLength) {
    struct Case {
        const char* file;
        SongShape format;
        unsigned lengthMs;
    };
    const Case cases[] = {
        {"data/audio/a.wav", {kWav16, 44100, 2, 1.5}, 1500},
        {"data/audio/b.flac", {kFlac, 48000, 1, 2.25}, 2250},
        {"data/audio/c.ogg", {kOgg, 22050, 2, 3.0}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeSong(c.file, c.format);
        ASSERT_TRUE(stream.load(c.file));
        EXPECT_EQ(stream.getLength(), c.lengthMs);
        EXPECT_EQ(stream.getPosition(), 0u);  // no channel before play
    }
    // Loads that succeed write nothing to the log.
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(SoundStreamTest, PositionAdvancesWhilePlayingAndHoldsWhilePaused) {
    writeSong("data/audio/song.wav", {kWav16, 44100, 2, 5.0});
    ASSERT_TRUE(stream.load("data/audio/song.wav"));
    EXPECT_FALSE(stream.isPlaying());
    stream.play();
    EXPECT_TRUE(stream.isPlaying());
    ASSERT_TRUE(waitFor([&] { return stream.getPosition() > 0; }));
    stream.pause();
    const unsigned held = stream.getPosition();
    // After 250 ms paused, the position must not have moved at all.
    sleepMs(250);
    EXPECT_EQ(stream.getPosition(), held);
    stream.setPaused(false);
    EXPECT_TRUE(waitFor([&] { return stream.getPosition() > held; }));
}

// The steps run in order on a 5000 ms song, each from the last position. 2000 + 3000 = 5000 equals
// the length, so it is ignored. 2000 + 2999 = 4999 is accepted. 4999 + 1000 = 5999 is past the end
// and ignored.
TEST_F(SoundStreamTest, SeekByClampsAtZeroAndIgnoresTargetsPastTheEnd) {
    loadPausedAt(400);
    struct Step {
        int delta;
        unsigned expected;
    };
    const Step steps[] = {
        {-1000, 0},     // clamped at the start
        {+2500, 2500},  //
        {-500, 2000},   //
        {+3000, 2000},  // lands on the end: ignored
        {+4000, 2000},  // past the end: ignored
        {+2999, 4999},  //
        {+1000, 4999},  // within the last second: ignored
    };
    for (const Step& step : steps) {
        stream.seekBy(step.delta);
        EXPECT_EQ(stream.getPosition(), step.expected) << "after seekBy(" << step.delta << ")";
    }
}

// 9000 is past the 5000 ms length, so the position stays at 1200, while 0 is accepted.
TEST_F(SoundStreamTest, SetPositionPastTheEndLeavesThePosition) {
    loadPausedAt(1200);
    stream.setPosition(9000);
    EXPECT_EQ(stream.getPosition(), 1200u);
    stream.setPosition(0);
    EXPECT_EQ(stream.getPosition(), 0u);
}

// A 1-second song resumed at 800 ms stops at exactly 1000 and stays there rather than wrapping to
// 0; seeking back 500 from the end lands on 500.
TEST_F(SoundStreamTest, ASongThatEndsStaysAtItsEnd) {
    loadPausedAt(800, 1.0);
    stream.setPaused(false);
    ASSERT_TRUE(waitFor([&] { return stream.getPosition() >= 1000; }));
    EXPECT_EQ(stream.getPosition(), 1000u);
    sleepMs(200);
    EXPECT_EQ(stream.getPosition(), 1000u);  // no loop back to the start
    stream.seekBy(-500);
    EXPECT_EQ(stream.getPosition(), 500u);  // and the song can be moved back into
}

// `play` on a stream paused at 3000 starts again from 0; the `pause` right after fixes the
// position for the exact check.
TEST_F(SoundStreamTest, PlayRestartsFromTheBeginning) {
    loadPausedAt(3000);
    stream.play();
    stream.pause();
    EXPECT_EQ(stream.getPosition(), 0u);
}

// `setVolume` stores the requested level while sound is on. With sound off it stores 0 whatever is
// asked, and for a null stream it does nothing.
TEST_F(SoundStreamTest, VolumeFollowsTheGlobalSoundSwitch) {
    loadPausedAt(0);
    sound->setVolume(&stream, 0.75f);
    EXPECT_FLOAT_EQ(stream.getVolume(), 0.75f);
    sound->setSoundOn(false);
    sound->setVolume(&stream, 1.0f);
    EXPECT_FLOAT_EQ(stream.getVolume(), 0.0f);
    sound->setVolume(nullptr, 1.0f);  // no stream: nothing happens

    // Silent, the song still runs, so the demo clock can follow it.
    stream.setPaused(false);
    EXPECT_TRUE(waitFor([&] { return stream.getPosition() > 0; }));
}

// Each bad file must fail to load with exactly one log line naming the path and reason. The cut
// files are shortened with `truncateFile`; script.ogg is plain text under an audio name.
TEST_F(SoundStreamTest, BadFilesLogOneLineAndLeaveNoSound) {
    writeSong("data/audio/whole.flac", {kFlac, 44100, 2, 2.0});
    writeSong("data/audio/cut.flac", {kFlac, 44100, 2, 2.0});
    truncateFile("data/audio/cut.flac", 0.5);
    writeSong("data/audio/cut.ogg", {kOgg, 44100, 2, 3.0});
    truncateFile("data/audio/cut.ogg", 0.6);
    writeBytes("data/audio/empty.ogg", {});
    const std::string text = "[democonfig]\nsong = song.ogg\n";
    writeBytes("data/audio/script.ogg", std::vector<std::uint8_t>(text.begin(), text.end()));

    struct Case {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"data/audio/missing.ogg", "Cannot load sound stream data/audio/missing.ogg"},
        {"data/audio/", "Cannot load sound stream data/audio/"},  // the script named no song
        {"data/audio/empty.ogg", "Cannot decode sound stream data/audio/empty.ogg: The sound data is empty."},
        {"data/audio/script.ogg",
         "Cannot decode sound stream data/audio/script.ogg: Unsupported file or audio format."},
        {"data/audio/cut.flac",
         "Cannot decode sound stream data/audio/cut.flac: The sound data ends before its announced end."},
        {"data/audio/cut.ogg",
         "Cannot decode sound stream data/audio/cut.ogg: The sound data ends before its announced end."},
    };
    // A good FLAC is loaded and playing before each bad load, so a failed load must drop it.
    // Afterwards length is 0, and `play`, `seekBy` and unpausing all leave the position at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A good song first: a failed load must not leave it behind.
        ASSERT_TRUE(stream.load("data/audio/whole.flac"));
        stream.play();
        // Clears the log so only the failing load's line is compared.
        log.clear();
        EXPECT_FALSE(stream.load(c.path));
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.line});
        EXPECT_EQ(stream.getLength(), 0u);
        stream.play();
        sleepMs(50);
        EXPECT_EQ(stream.getPosition(), 0u);
        stream.seekBy(500);
        stream.setPaused(false);
        EXPECT_EQ(stream.getPosition(), 0u);
    }
}

// With the `Sound` released, loading fails with the decoder's "not initialised" message, and the
// stream then reports 0 for both position and length.
TEST_F(SoundStreamTest, WithoutASoundSystemTheStreamStaysSilent) {
    sound->release();
    writeSong("data/audio/song.wav");
    log.clear();
    EXPECT_FALSE(stream.load("data/audio/song.wav"));
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot decode sound stream data/audio/song.wav: "
                                                       "The audio system has not been initialised."});
    stream.play();
    EXPECT_EQ(stream.getPosition(), 0u);
    EXPECT_EQ(stream.getLength(), 0u);
}

// The `Sound` is released under a loaded, paused stream. The position then reads 0, the later
// calls on the stream are made without a sound system, and after `release` the length is 0.
TEST_F(SoundStreamTest, ReleasingTheSystemUnderAPlayingStreamIsSafe) {
    loadPausedAt(1000);
    sound->release();
    EXPECT_EQ(stream.getPosition(), 0u);
    stream.setPosition(500);
    stream.seekBy(100);
    stream.play();
    stream.release();
    EXPECT_EQ(stream.getLength(), 0u);
}
