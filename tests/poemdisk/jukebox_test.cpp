// The poem disk's jukebox: its song list, set-up, clamped requests and bad songs.
#include "poemdisk/jukebox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/sound.h"
#include "support/log_capture.h"
#include "support/test_songs.h"

using poemdisk::Jukebox;
using poemdisk::SongInfo;
using namespace testsongs;

namespace {}  // namespace

// Three songs of different lengths, so the one playing can be told by its length.
class JukeboxTest : public ::testing::Test {
protected:
    // Songs are added here but setUp is left to each test, so a test can also check what the
    // jukebox does before setUp. The three files last 1, 2 and 3 seconds and are added in that
    // order, so getLength tells indices 0, 1 and 2 apart as 1000, 2000 and 3000 ms.
    void SetUp() override {
        useAudioDriver("dummy");
        std::filesystem::create_directories("data/audio");
        writeSong("data/audio/first.ogg", {kOgg, 44100, 2, 1.0});
        writeSong("data/audio/second.flac", {kFlac, 44100, 2, 2.0});
        writeSong("data/audio/third.wav", {kWav16, 22050, 1, 3.0});
        for (const SongInfo& song : std::vector<SongInfo>{
                 {"first.ogg", "Aamu", "A"}, {"second.flac", "Keski", "B"}, {"third.wav", "Ilta", "C"}}) {
            jukebox.addSong(song);
        }
    }

    // Declared before jukebox, so it is constructed first and destroyed last, and it catches every
    // line the jukebox logs, including the adding lines from SetUp.
    LogCapture log;
    Jukebox jukebox;
};

TEST_F(JukeboxTest, AddingAndSettingUpLogTheirLines) {
    ASSERT_TRUE(jukebox.setUp());
    // Nothing clears the log first, so it holds SetUp's three adding lines, in index order, ahead
    // of setUp's init line.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"adding song Aamu to index 0", "adding song Keski to index 1",
                                                        "adding song Ilta to index 2", "FMOD init successful"}));
    EXPECT_EQ(jukebox.songs().size(), 3u);
    EXPECT_EQ(jukebox.songs()[1].composer, "B");
}

TEST_F(JukeboxTest, RequestsAreClampedIntoTheList) {
    ASSERT_TRUE(jukebox.setUp());
    struct Case {
        int index;
        std::vector<std::string> lines;
        unsigned lengthMs;
    };
    // Out-of-range indices are logged and then clamped. Both 7 and 3 (one past the last index, 2)
    // play Ilta at 3000 ms, and -2 plays Aamu at 1000 ms; only index 1 is taken as given.
    const Case cases[] = {
        {1, {"requesting song Keski with filename second.flac"}, 2000},
        {7, {"trying to request a song with invalid index 7", "requesting song Ilta with filename third.wav"}, 3000},
        {-2, {"trying to request a song with invalid index -2", "requesting song Aamu with filename first.ogg"}, 1000},
        {3, {"trying to request a song with invalid index 3", "requesting song Ilta with filename third.wav"}, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared for each case, so each request's lines are compared on their own.
        log.clear();
        jukebox.requestSong(c.index);
        EXPECT_EQ(log.messages(), c.lines);
        EXPECT_EQ(jukebox.getLength(), c.lengthMs);
        EXPECT_TRUE(jukebox.isStarted());
    }
    // The last request, Ilta, must actually be advancing, not only be marked as started.
    EXPECT_TRUE(waitFor([&] { return jukebox.getPosition() > 0; }));
}

TEST_F(JukeboxTest, RequestingThePlayingSongAgainRestartsIt) {
    ASSERT_TRUE(jukebox.setUp());
    jukebox.requestSong(2);
    // Wait until a full second has played, so a position under 1000 afterwards can only come from
    // a restart.
    ASSERT_TRUE(waitFor([&] { return jukebox.getPosition() >= 1000; }));
    jukebox.requestSong(2);
    EXPECT_LT(jukebox.getPosition(), 1000u);
}

TEST_F(JukeboxTest, BadSongsAreLoggedAndNothingPlays) {
    ASSERT_TRUE(jukebox.setUp());
    const std::string text = "runo\n";
    writeBytes("data/audio/poem.ogg", std::vector<std::uint8_t>(text.begin(), text.end()));
    writeSong("data/audio/cut.wav", {kWav16, 44100, 2, 2.0});
    truncateFile("data/audio/cut.wav", 0.5);
    // Appended after the three good songs, so they take indices 3, 4 and 5: a missing file, a text
    // file named .ogg and a WAV cut short by truncateFile.
    jukebox.addSong({"missing.ogg", "Poissa", ""});
    jukebox.addSong({"poem.ogg", "Runo", ""});
    jukebox.addSong({"cut.wav", "Puolikas", ""});

    struct Case {
        int index;
        std::string error;
    };
    const Case cases[] = {
        {3, "Cannot load sound stream data/audio/missing.ogg"},
        {4, "Jukebox init error: FMOD error! (11) : Unsupported file or audio format."},
        {5, "Jukebox init error: FMOD error! (13) : The sound data ends before its announced end."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A good song is started first, so the checks below show that a failed request stops it
        // rather than only starting nothing.
        jukebox.requestSong(0);
        log.clear();
        jukebox.requestSong(c.index);
        const auto lines = log.messages();
        // A failure logs exactly these two lines: the request line, then the error line.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.error);
        EXPECT_FALSE(jukebox.isStarted());
        EXPECT_EQ(jukebox.getLength(), 0u);
        // Wait a little, so a stream left running would have moved its position.
        sleepMs(50);
        EXPECT_EQ(jukebox.getPosition(), 0u);
    }
    jukebox.requestSong(1);  // a good song plays again afterwards
    EXPECT_TRUE(jukebox.isStarted());
    EXPECT_EQ(jukebox.getLength(), 2000u);
}

TEST_F(JukeboxTest, WithoutSetUpSongsFailWithTheErrorLine) {
    log.clear();
    // Without setUp the request is still logged, then it fails with the audio system's error (4),
    // and nothing starts.
    jukebox.requestSong(0);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "requesting song Aamu with filename first.ogg",
                                  "Jukebox init error: FMOD error! (4) : The audio system has not been initialised."}));
    EXPECT_FALSE(jukebox.isStarted());
}

TEST_F(JukeboxTest, AnEmptyListOnlyLogs) {
    Jukebox empty;
    ASSERT_TRUE(empty.setUp());
    log.clear();
    empty.requestSong(0);
    empty.requestSong(-1);
    // With no songs every index is invalid; the test expects -1 to give two lines, its own and
    // then one for index 0, the index it is clamped to.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"trying to request a song with invalid index 0",
                                                        "trying to request a song with invalid index -1",
                                                        "trying to request a song with invalid index 0"}));
    EXPECT_FALSE(empty.isStarted());
}

TEST_F(JukeboxTest, PlaysBesideTheDemoMusic) {
    // The demo's own sound system and stream are set up first, and the jukebox is set up after
    // them.
    democore::Sound* sound = democore::Sound::create();
    ASSERT_TRUE(sound->setUp());
    democore::SoundStream music;
    ASSERT_TRUE(music.load("data/audio/third.wav"));
    music.play();
    music.pause();
    // Paused at 2500 ms, so any change in its position would mean the jukebox moved it.
    music.setPosition(2500);
    ASSERT_TRUE(jukebox.setUp());
    jukebox.requestSong(1);
    ASSERT_TRUE(waitFor([&] { return jukebox.getPosition() > 0; }));
    EXPECT_EQ(music.getPosition(), 2500u);
    // Releasing the demo's stream and sound system must not stop the jukebox: its position keeps
    // rising after both are gone.
    music.release();
    sound->release();
    const unsigned jukeboxAt = jukebox.getPosition();
    EXPECT_TRUE(waitFor([&] { return jukebox.getPosition() > jukeboxAt; }));
}
