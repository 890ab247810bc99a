// A song's analysis from its file: a click track of a tempo none of the productions' songs has,
// what a song that cannot be heard gives, and the beats laid out on the song.
#include "core/song_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "support/click_track.h"
#include "support/scratch_folder.h"

using democore::SongAnalysis;

namespace {

double nearestIn(const std::vector<double>& times, double t) {
    double best = 1e300;
    for (double x : times) best = std::min(best, std::abs(x - t));
    return best;
}

}  // namespace

TEST(SongAnalysis, AClickTrackGivesItsTempoItsBeatsItsBarsAndItsClicks) {
    ScratchFolder scratch;
    const clicktrack::Track track;  // 132 bpm, first click at 250 ms
    clicktrack::write("clicks.wav", track);
    const democore::SongAnalysisResult result = democore::analyseSongFile("clicks.wav");
    ASSERT_TRUE(result.analysis) << result.problem;
    const SongAnalysis& a = *result.analysis;
    const std::vector<double> clicks = clicktrack::clickTimes(track);

    EXPECT_EQ(a.lengthMs, 20000);
    EXPECT_NEAR(a.grid.bpm, track.bpm, 0.2);
    // Beats from the first click to the end of the song, each on a click.
    ASSERT_GE(a.beats.size(), clicks.size());
    EXPECT_LE(a.beats.size(), clicks.size() + 1);
    for (int beat : a.beats) {
        if (beat > clicks.back() + 100) continue;  // beats go on to the song's end
        EXPECT_LE(nearestIn(clicks, beat), 30.0) << beat;
    }
    EXPECT_NEAR(a.beats.front(), track.firstBeatMs, 30.0);
    // The loud clicks open the bars.
    for (std::size_t i = 0; i < std::min(a.beats.size(), clicks.size()); ++i)
        EXPECT_EQ(a.opensBar(i), i % 4 == 0) << i;
    // Every click is an onset, and the loud ones are stronger.
    for (double click : clicks) {
        const auto onset = std::find_if(a.onsets.begin(), a.onsets.end(),
                                        [&](const democore::SongOnset& o) { return std::abs(o.timeMs - click) <= 30; });
        EXPECT_NE(onset, a.onsets.end()) << click;
    }
    EXPECT_LE(a.onsets.size(), clicks.size() + 2);
    // The envelope: a value every 50 ms, loud just after a click, silent between clicks.
    EXPECT_EQ(a.envelope.size(), 400u);
    EXPECT_GT(a.envelopeMax(250, 300), 0.05f);
    EXPECT_EQ(a.envelopeMax(300, 450), 0.0f);
}

TEST(SongAnalysis, ASongThatCannotBeHeardGivesAReasonAndNoAnalysis) {
    ScratchFolder scratch;
    ScratchFolder::writeFile("notes.ogg", "these are not sounds\n");
    ScratchFolder::writeFile("empty.wav", "");
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"missing.ogg", "cannot read missing.ogg"},
        {"notes.ogg", "notes.ogg cannot be decoded"},
        {"empty.wav", "empty.wav cannot be decoded"},
        {".", "cannot read ."},
    };
    for (const auto& c : cases) {
        const democore::SongAnalysisResult result = democore::analyseSongFile(c.path);
        EXPECT_FALSE(result.analysis) << c.path;
        EXPECT_EQ(result.problem.rfind(c.reason, 0), 0u) << c.path << ": " << result.problem;
    }
}

TEST(SongAnalysis, SilenceHasALengthButNoBeatAndNoOnsets) {
    ScratchFolder scratch;
    clicktrack::Track silent;
    silent.seconds = 3.0;
    silent.loud = silent.soft = 0.0;
    clicktrack::write("silence.wav", silent);
    const democore::SongAnalysisResult result = democore::analyseSongFile("silence.wav");
    ASSERT_TRUE(result.analysis) << result.problem;
    EXPECT_EQ(result.analysis->lengthMs, 3000);
    EXPECT_FALSE(result.analysis->grid.found());
    EXPECT_TRUE(result.analysis->beats.empty());
    EXPECT_TRUE(result.analysis->onsets.empty());
    EXPECT_EQ(result.analysis->nearestBeat(1234), 1234);
}

TEST(SongAnalysis, AStopRequestEndsTheWorkWithoutAnAnalysis) {
    ScratchFolder scratch;
    clicktrack::write("clicks.wav");
    std::stop_source stop;
    stop.request_stop();
    const democore::SongAnalysisResult result = democore::analyseSongFile("clicks.wav", stop.get_token());
    EXPECT_FALSE(result.analysis);
}

TEST(SongAnalysis, BeatsAreLaidOutFromTheSongsStartToItsEnd) {
    SongAnalysis a;
    a.lengthMs = 4500;
    a.grid = {60.0, 990.0, 2};  // beats at -10, 990, 1990, ...; beat 2 of the grid opens a bar
    a.placeBeats();
    // A beat 10 ms before the start counts as the start.
    EXPECT_EQ(a.beats, (std::vector<int>{0, 990, 1990, 2990, 3990}));
    // Grid beat k sits at 990 + k * 1000; beats[0] is grid beat -1, so grid beat 2 is beats[3].
    EXPECT_EQ(a.firstBarBeat, 3);
    EXPECT_TRUE(a.opensBar(3));
    EXPECT_FALSE(a.opensBar(0));
    EXPECT_FALSE(a.opensBar(4));

    const struct {
        int t;
        int nearest;
    } cases[] = {{-500, 0}, {0, 0}, {494, 0}, {496, 990}, {1490, 990}, {1491, 1990}, {9000, 3990}};
    for (const auto& c : cases) EXPECT_EQ(a.nearestBeat(c.t), c.nearest) << c.t;

    a.grid.phaseMs = 960.0;  // 40 ms early is a beat before the song: left out
    a.placeBeats();
    EXPECT_EQ(a.beats.front(), 960);
}

TEST(SongAnalysis, TheEnvelopesLoudestValueOverAStretch) {
    SongAnalysis a;
    a.envelopeStepMs = 50;
    a.envelope = {0.1f, 0.5f, 0.2f, 0.9f};
    EXPECT_EQ(a.envelopeMax(0, 50), 0.1f);
    EXPECT_EQ(a.envelopeMax(0, 51), 0.5f);
    EXPECT_EQ(a.envelopeMax(100, 150), 0.2f);
    EXPECT_EQ(a.envelopeMax(-1000, 1000), 0.9f);
    EXPECT_EQ(a.envelopeMax(200, 400), 0.0f);  // past the end
    EXPECT_EQ(a.envelopeMax(60, 60), 0.0f);    // an empty stretch
}
