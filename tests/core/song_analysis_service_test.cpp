// The production's song analysed on a worker while frames go on: the frame loop's poll takes the
// result and logs one line; a song that is missing gives that one line and no grid.
#include "core/song_analysis_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/click_track.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"
#include "support/test_songs.h"

using democore::SongAnalysisService;

namespace {

// `SongAnalysisService` is a process-wide singleton, so every test shares one instance; TearDown
// resets it so no work or result carries into the next test.
class SongAnalysisServiceTest : public ::testing::Test {
protected:
    void TearDown() override { service.resetForTests(); }

    // Polls as the frame loop does until the work is taken.
    bool finish() {
        // Calls `poll` repeatedly until `busy` turns false and returns `waitFor`'s result, which
        // is false if the work is not taken within the limit given.
        return testsongs::waitFor([&] {
            service.poll();
            return !service.busy();
        }, 120000);
    }
    // Keeps only the captured log lines containing "song analysis", so other logging does not
    // change the counts the tests check.
    std::vector<std::string> analysisLines() const {
        std::vector<std::string> lines;
        for (const std::string& m : log.messages())
            if (m.find("song analysis") != std::string::npos) lines.push_back(m);
        return lines;
    }

    ScratchFolder scratch;
    LogCapture log;
    SongAnalysisService& service = SongAnalysisService::instance();
};

}  // namespace

TEST_F(SongAnalysisServiceTest, TheWorkersAnalysisIsTakenByThePollAndCachedForTheNextStart) {
    clicktrack::Track track;
    track.seconds = 6.0;
    clicktrack::write("song.wav", track);

    service.start("song.wav");
    // `start` publishes nothing by itself; the result appears only after a `poll` takes it.
    EXPECT_EQ(service.analysis(), nullptr);  // nothing is shown before a poll takes it
    ASSERT_TRUE(finish());
    ASSERT_NE(service.analysis(), nullptr);
    EXPECT_NEAR(service.analysis()->grid.bpm, track.bpm, 0.5);
    EXPECT_TRUE(std::filesystem::exists("song.wav.analysis"));

    // The first run wrote song.wav.analysis, so this second start reads it; the second log line
    // says so.
    service.start("song.wav");
    EXPECT_EQ(service.analysis(), nullptr);  // a new start drops what was shown
    ASSERT_TRUE(finish());
    ASSERT_NE(service.analysis(), nullptr);

    const std::vector<std::string> lines = analysisLines();
    ASSERT_EQ(lines.size(), 2u);
    double bpm = 0.0;
    int firstBeat = 0;
    // `sscanf` returns 2 only if the fixed text matches up to both numbers, so this checks the
    // line's form as well as reading bpm and first beat.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "song analysis of song.wav: %lf bpm, first beat at %d ms", &bpm, &firstBeat), 2)
        << lines[0];
    EXPECT_NEAR(bpm, track.bpm, 0.5);
    EXPECT_NEAR(firstBeat, track.firstBeatMs, 30);
    EXPECT_NE(lines[0].find(", analysed in "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(", read from song.wav.analysis"), std::string::npos) << lines[1];
}

TEST_F(SongAnalysisServiceTest, AMissingOrUndecodableSongGivesOneLogLineAndNoGrid) {
    // A file beginning with "OggS" but holding nothing more; it can be read but not decoded, which
    // gives the second, differently worded line.
    ScratchFolder::writeFile("data/audio/broken.ogg", "OggS but no more");
    for (const std::string song : {"data/audio/missing.ogg", "data/audio/broken.ogg"}) {
        service.start(song);
        ASSERT_TRUE(finish());
        EXPECT_EQ(service.analysis(), nullptr) << song;
        EXPECT_FALSE(std::filesystem::exists(song + ".analysis")) << song;
    }
    const std::vector<std::string> lines = analysisLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "song analysis: cannot read data/audio/missing.ogg, no beat grid");
    // `rfind(prefix, 0) == 0` holds only when the line starts with the prefix; the decoder's
    // reason after the colon is left free.
    EXPECT_EQ(lines[1].rfind("song analysis: data/audio/broken.ogg cannot be decoded: ", 0), 0u) << lines[1];
}

// A 30-second song keeps the worker busy long enough for `stop` to come first. `busy` is false
// right after `stop`, and a later `poll` finds no result and logs nothing.
TEST_F(SongAnalysisServiceTest, StoppingDropsTheWorkAndLogsNothing) {
    clicktrack::Track track;
    track.seconds = 30.0;
    clicktrack::write("song.wav", track);
    service.start("song.wav");
    service.stop();
    EXPECT_FALSE(service.busy());
    service.poll();
    EXPECT_EQ(service.analysis(), nullptr);
    EXPECT_TRUE(analysisLines().empty());
}
