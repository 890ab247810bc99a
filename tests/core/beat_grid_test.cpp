// The beat grid fitted to onsets made by hand: the tempo among its octaves, the grid's place
// from sharp onsets rather than late ones, and the bar's first beat.
#include "core/beat_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using democore::BeatGrid;
using democore::TimedOnset;

namespace {

// A small deterministic scatter in [-1, 1].
double scatter(int i) { return std::sin(i * 12.9898) * 0.5 + std::sin(i * 4.1414) * 0.5; }

struct Pattern {
    double bpm = 60.0;
    double phaseMs = 0.0;
    double seconds = 60.0;
    // Strength of the onset on each eighth of a four-beat bar (0: none there).
    std::vector<double> eighths = {1, 0, 1, 0, 1, 0, 1, 0};
    double jitterMs = 0.0;
    double lateMs = 0.0;
};

std::vector<TimedOnset> onsets(const Pattern& p) {
    std::vector<TimedOnset> result;
    const double eighth = 30000.0 / p.bpm;
    for (int i = 0;; ++i) {
        const double t = p.phaseMs + i * eighth + p.lateMs + p.jitterMs * scatter(i);
        if (t > p.seconds * 1000.0) break;
        const double strength = p.eighths[static_cast<std::size_t>(i) % p.eighths.size()];
        if (strength > 0.0 && t >= 0.0) result.push_back({t, strength});
    }
    return result;
}

// Distance between two phases of a grid with the given period.
double phaseError(double a, double b, double period) {
    const double d = std::fmod(std::abs(a - b), period);
    return std::min(d, period - d);
}

}  // namespace

TEST(BeatGrid, FindsTheTempoAmongItsOctavesAndPlacesTheGrid) {
    const struct {
        const char* what;
        Pattern pattern;
        double bpm;
    } cases[] = {
        {"a click on every beat, at a tempo of its own", {132.0, 250.0, 30.0}, 132.0},
        // Soft offbeats mostly fall below the onset threshold, so few and faint ones are found.
        {"eighths, the offbeats faint, the bar loudest", {60.0, 0.0, 120.0, {1.0, 0.15, 0.8, 0.15, 0.8, 0.15, 0.8, 0.15}},
         60.0},
        {"quarter notes with strong first and third beats", {100.0, 120.0, 60.0, {1.0, 0, 0.4, 0, 0.9, 0, 0.4, 0}}, 100.0},
        // Nothing tells every other one apart: the preference for moderate tempi never overrules that.
        {"quick notes all alike", {96.0, 40.0, 60.0, {1, 1, 1, 1, 1, 1, 1, 1}}, 192.0},
        {"mostly bar lines, a beat here and there", {50.0, 0.0, 90.0, {1.0, 0, 0, 0, 0.3, 0, 0, 0}}, 50.0},
        {"onsets scattered by up to 10 ms", {75.0, 300.0, 80.0, {1, 0, 0.7, 0, 0.7, 0, 0.7, 0}, 10.0}, 75.0},
    };
    for (const auto& c : cases) {
        const std::vector<TimedOnset> found = onsets(c.pattern);
        const BeatGrid grid = democore::fitBeatGrid(found, found);
        ASSERT_TRUE(grid.found()) << c.what;
        EXPECT_NEAR(grid.bpm, c.bpm, 0.05) << c.what;
        EXPECT_LT(phaseError(grid.phaseMs, c.pattern.phaseMs, 60000.0 / c.bpm), 5.0) << c.what << ": " << grid.phaseMs;
        EXPECT_GE(grid.phaseMs, 0.0) << c.what;
        EXPECT_LT(grid.phaseMs, grid.beatMs()) << c.what;
    }
}

TEST(BeatGrid, SharpOnsetsPlaceTheGridThatLateOnesFound) {
    Pattern late{90.0, 200.0, 60.0, {1, 0, 0.8, 0, 0.8, 0, 0.8, 0}};
    late.lateMs = 35.0;  // a loudness rise is found after the attack
    Pattern sharp = late;
    sharp.lateMs = 0.0;
    sharp.eighths = {1, 0, 0, 0, 0.5, 0, 0, 0};
    const BeatGrid grid = democore::fitBeatGrid(onsets(late), onsets(sharp));
    EXPECT_NEAR(grid.bpm, 90.0, 0.05);
    EXPECT_LT(phaseError(grid.phaseMs, 200.0, 60000.0 / 90.0), 3.0) << grid.phaseMs;

    // Without sharp onsets near the grid, the late ones still place it, late.
    const BeatGrid lateOnly = democore::fitBeatGrid(onsets(late), {});
    EXPECT_NEAR(lateOnly.bpm, 90.0, 0.05);
    EXPECT_LT(phaseError(lateOnly.phaseMs, 235.0, 60000.0 / 90.0), 3.0) << lateOnly.phaseMs;
}

TEST(BeatGrid, TheBarOpensOnTheBeatWithTheMostOnsetStrength) {
    for (int strongBeat = 0; strongBeat < democore::kBeatsPerBar; ++strongBeat) {
        Pattern p{80.0, 100.0, 60.0, {0.5, 0, 0.5, 0, 0.5, 0, 0.5, 0}};
        p.eighths[static_cast<std::size_t>(2 * strongBeat)] = 1.0;
        const std::vector<TimedOnset> found = onsets(p);
        const BeatGrid grid = democore::fitBeatGrid(found, found);
        ASSERT_TRUE(grid.found());
        // The beat at grid.phaseMs is beat 0 of the pattern (its phase lies in the first period).
        EXPECT_EQ(grid.barPhase, strongBeat);
    }
}

TEST(BeatGrid, TooFewOnsetsGiveNoGrid) {
    const std::vector<TimedOnset> three = {{0.0, 1.0}, {500.0, 1.0}, {1000.0, 1.0}};
    EXPECT_FALSE(democore::fitBeatGrid(three, three).found());
    EXPECT_FALSE(democore::fitBeatGrid({}, {}).found());
}

TEST(BeatGrid, PeriodicityIsOneOnTheGridAndCancelsOnItsHalf) {
    const std::vector<TimedOnset> clicks = onsets({120.0, 0.0, 10.0, {1, 0}});
    EXPECT_NEAR(std::abs(democore::periodicity(clicks, 120.0)), 1.0, 1e-9);
    // At half the tempo every other click stands opposite.
    EXPECT_LT(std::abs(democore::periodicity(clicks, 60.0)), 0.06);
}
