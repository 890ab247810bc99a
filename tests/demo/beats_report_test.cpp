// The script text --beats prints: it loads into the production's own script without a parse error,
// its beat is the song's, its triggers fire at the onsets; and what it says when there is no beat,
// no onset, and where the song is loudest.
#include "demo/beats_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/inert_production.h"
#include "core/sync_registry.h"
#include "script/script_loader.h"
#include "support/scratch_folder.h"

using democore::SongAnalysis;

namespace {

SongAnalysis song() {
    SongAnalysis a;
    a.lengthMs = 12000;
    a.grid = {96.0, 120.0, 0};
    a.onsets = {{120, 1.0f}, {745, 0.5f}, {760, 0.254f}, {2000, 0.001f}, {11800, 1.0f}};
    a.envelopeStepMs = 50;
    a.envelope.assign(240, 0.01f);
    a.placeBeats();
    return a;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(BeatsReport, PastedIntoTheProductionsScriptItLoadsAndItsTriggersFireAtTheOnsets) {
    ScratchFolder scratch;
    const SongAnalysis a = song();
    const std::string script = ScratchFolder::readFile(std::string(ENGINE_SOURCE_DIR) + "/data/script.txt");
    ASSERT_FALSE(script.empty());
    ScratchFolder::writeFile("script.txt", script + "\n" + democore::beatsScriptFragment(a, "data/audio/song.ogg"));

    democore::InertProduction production;
    democore::ScriptLoader loader;
    (void)loader.load("script.txt", production);
    EXPECT_TRUE(loader.problems().empty()) << loader.problems().front();

    democore::SyncRegistry& sync = democore::SyncRegistry::instance();
    const democore::Beat* beat = sync.getBeat("song");
    ASSERT_NE(beat, nullptr);
    EXPECT_FLOAT_EQ(beat->bpm, 96.0f);
    EXPECT_EQ(beat->offset, 120);
    const democore::TriggerList* onsets = sync.getTriggers("onsets");
    ASSERT_NE(onsets, nullptr);
    ASSERT_EQ(onsets->triggers().size(), a.onsets.size());
    for (const democore::SongOnset& onset : a.onsets) {
        EXPECT_GT(onsets->powerAt(onset.timeMs), 0.0f) << onset.timeMs;
        EXPECT_NEAR(onsets->powerAt(onset.timeMs), std::max(0.01f, onset.strength), 0.6f) << onset.timeMs;
    }
    EXPECT_EQ(onsets->powerAt(100), 0.0f);  // before the first onset
    EXPECT_EQ(onsets->powerAt(700), 0.0f);  // after the first has faded (500 ms at most)
    // The production's own blocks are all still there.
    EXPECT_NE(sync.getTriggers("feedcolor"), nullptr);
    sync.clearAll();
}

TEST(BeatsReport, TriggersLastToTheNextOnsetWithinBoundsAndCarryTheStrengthAsPower) {
    const std::vector<std::string> lines = linesOf(democore::beatsScriptFragment(song(), "data/audio/song.ogg"));
    EXPECT_TRUE(has(lines, "bpm song"));
    EXPECT_TRUE(has(lines, "    bpm = 96.00"));
    EXPECT_TRUE(has(lines, "    offset = 120"));
    EXPECT_TRUE(has(lines, "trigger onsets"));
    EXPECT_TRUE(has(lines, "    120 500 1.00"));   // the next onset is 625 ms later: capped
    EXPECT_TRUE(has(lines, "    745 20 0.50"));    // 15 ms to the next: the shortest length
    EXPECT_TRUE(has(lines, "    760 500 0.25"));
    EXPECT_TRUE(has(lines, "    2000 500 0.01"));  // the faintest still fires
    EXPECT_TRUE(has(lines, "    11800 200 1.00"));  // until the song's end
    EXPECT_TRUE(has(lines, "; song length 12000 ms (0:12.0)"));
    // Every line is a comment, a block line or empty: nothing an author must edit out.
    for (const std::string& line : lines) {
        const bool comment = !line.empty() && line[0] == ';';
        EXPECT_TRUE(line.empty() || comment || line.rfind("bpm ", 0) == 0 || line.rfind("trigger ", 0) == 0 ||
                    line == "{" || line == "}" || line.rfind("    ", 0) == 0)
            << line;
    }
}

TEST(BeatsReport, TheLoudestMomentsComeLoudestFirstAndApart) {
    SongAnalysis a;
    a.lengthMs = 60000;
    a.envelopeStepMs = 50;
    a.envelope.assign(1200, 0.01f);
    const auto loud = [&](int fromMs, int toMs, float level) {
        for (int t = fromMs; t < toMs; t += 50) a.envelope[static_cast<std::size_t>(t / 50)] = level;
    };
    loud(30000, 31000, 0.5f);  // the loudest second
    loud(33000, 34000, 0.4f);  // louder than the others, but within ten seconds of it
    loud(5000, 6000, 0.25f);
    loud(50000, 51000, 0.1f);
    const std::vector<democore::LoudMoment> moments = democore::loudestMoments(a);
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_EQ(moments[0].timeMs, 30000);
    EXPECT_NEAR(moments[0].dbfs, 20.0 * std::log10(0.5), 0.01);
    EXPECT_EQ(moments[1].timeMs, 5000);
    EXPECT_NEAR(moments[1].dbfs, 20.0 * std::log10(0.25), 0.01);
    EXPECT_EQ(moments[2].timeMs, 50000);
    EXPECT_TRUE(democore::loudestMoments(SongAnalysis{}).empty());

    const std::vector<std::string> lines = linesOf(democore::beatsScriptFragment(a, "data/audio/song.ogg"));
    EXPECT_TRUE(has(lines, ";   30000 ms (0:30.0) -6.0 dBFS")) << democore::beatsScriptFragment(a, "x");
}

TEST(BeatsReport, NoBeatAndNoOnsetsAreSaidInComments) {
    SongAnalysis quiet;
    quiet.lengthMs = 3000;
    const std::vector<std::string> lines = linesOf(democore::beatsScriptFragment(quiet, "data/audio/quiet.ogg"));
    EXPECT_TRUE(has(lines, "; no steady beat was found in the song"));
    EXPECT_TRUE(has(lines, "; no onsets were found in the song"));
    for (const std::string& line : lines) EXPECT_TRUE(line.empty() || line[0] == ';') << line;
}
