// The engine's song analysis against the truth the music tool knows: the songs it makes are
// rendered from scores that give their tempo, their first beat (at 0) and their accents. Each song
// is analysed once for all the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "alvesund_scores.h"
#include "core/song_analysis.h"
#include "score.h"

namespace {

struct ScoredFile {
    std::string path;
    const datatools::Score* score;
};

std::vector<ScoredFile> songs() {
    std::vector<ScoredFile> files = {{std::string(ENGINE_SOURCE_DIR) + "/data/audio/vantrelle.ogg",
                                      &datatools::vantrelleScore()}};
    for (const datatools::ScoredSong& song : datatools::alvesundSongs())
        files.push_back({std::string(ENGINE_SOURCE_DIR) + "/alvesund/data/audio/" + song.file, &song.score});
    return files;
}

const democore::SongAnalysis& analysed(const std::string& path) {
    static std::map<std::string, democore::SongAnalysis> done;
    if (auto found = done.find(path); found != done.end()) return found->second;
    democore::SongAnalysisResult result = democore::analyseSongFile(path);
    EXPECT_TRUE(result.analysis.has_value()) << result.problem;
    return done.emplace(path, result.analysis.value_or(democore::SongAnalysis{})).first->second;
}

// Distance from t to the nearest beat of the score's grid (its first beat is at 0).
double offGrid(double t, double bpm) {
    const double period = 60000.0 / bpm;
    return std::abs(t - std::round(t / period) * period);
}

}  // namespace

TEST(SongAnalysisTruth, TheTempoIsTheScoresWithinOneBpm) {
    for (const ScoredFile& song : songs()) {
        const democore::SongAnalysis& a = analysed(song.path);
        std::printf("%-40s score %6.2f bpm, found %8.4f bpm\n", song.path.c_str(), song.score->bpm, a.grid.bpm);
        EXPECT_NEAR(a.grid.bpm, song.score->bpm, 1.0) << song.path;
    }
}

TEST(SongAnalysisTruth, EveryBeatLiesWithin30MsOfTheScoresGridFromTheFirstBeatToTheEnd) {
    for (const ScoredFile& song : songs()) {
        const democore::SongAnalysis& a = analysed(song.path);
        ASSERT_FALSE(a.beats.empty()) << song.path;
        double worst = 0.0;
        for (int beat : a.beats) worst = std::max(worst, offGrid(beat, song.score->bpm));
        std::printf("%-40s %zu beats, first at %d ms, worst %.1f ms off the score's grid\n", song.path.c_str(),
                    a.beats.size(), a.beats.front(), worst);
        EXPECT_LE(worst, 30.0) << song.path;
        EXPECT_LE(a.beats.front(), 30) << song.path;  // the score's first beat is at 0
        const double period = 60000.0 / song.score->bpm;
        EXPECT_GE(a.beats.back(), a.lengthMs - period - 30.0) << song.path;
    }
}

TEST(SongAnalysisTruth, BarsOpenOnTheScoresBarLines) {
    for (const ScoredFile& song : songs()) {
        const democore::SongAnalysis& a = analysed(song.path);
        ASSERT_FALSE(a.beats.empty()) << song.path;
        const double bar = 60000.0 / song.score->bpm * song.score->beatsPerBar;
        const int first = a.beats[static_cast<std::size_t>(a.firstBarBeat)];
        EXPECT_LE(std::abs(first - std::round(first / bar) * bar), 30.0) << song.path << " first bar at " << first;
    }
}

TEST(SongAnalysisTruth, AtLeastFourFifthsOfTheAccentsAreAmongTheOnsetsWithin50Ms) {
    for (const ScoredFile& song : songs()) {
        const democore::SongAnalysis& a = analysed(song.path);
        int sounding = 0, found = 0;
        for (const datatools::Accent& accent : song.score->accents) {
            // An accent the score places at or after the song's end is never heard.
            if (accent.timeMs >= a.lengthMs) continue;
            ++sounding;
            const bool near = std::any_of(a.onsets.begin(), a.onsets.end(), [&](const democore::SongOnset& onset) {
                return std::abs(onset.timeMs - accent.timeMs) <= 50;
            });
            found += near;
        }
        std::printf("%-40s %d of %d accents found among %zu onsets\n", song.path.c_str(), found, sounding,
                    a.onsets.size());
        ASSERT_GT(sounding, 0) << song.path;
        EXPECT_GE(found * 5, sounding * 4) << song.path;
    }
}
