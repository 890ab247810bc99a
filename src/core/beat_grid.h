// The beat of a song as one steady grid (tempo, the time of a beat, which beat opens a bar),
// fitted to the onsets found in it. A demo's song keeps one tempo from start to end, so one grid
// fitted over the whole song is far steadier than beats tracked moment by moment.
#pragma once

#include <complex>
#include <vector>

namespace democore {

struct TimedOnset {
    double timeMs = 0.0;
    double strength = 1.0;  // > 0; stronger onsets count more
};

struct BeatGrid {
    double bpm = 0.0;       // 0: no steady beat
    double phaseMs = 0.0;   // a beat falls on phaseMs + k * beatMs for every whole k
    int barPhase = 0;       // beats k with k - barPhase a multiple of 4 open a bar

    bool found() const { return bpm > 0.0; }
    double beatMs() const { return 60000.0 / bpm; }
};

// How strongly and where the onsets repeat with a period of 60000 / bpm ms: the sum of their
// strengths as unit vectors turned by their phase in the period, divided by the sum of strengths.
// Its length is 1 when every onset falls on one grid, near 0 when they ignore it; its angle is
// the grid's phase.
std::complex<double> periodicity(const std::vector<TimedOnset>& onsets, double bpm);

// The tempo whose periodicity is strongest among the octaves (tempo doubled or halved) of the
// onsets' slowest strong pulse, weighing each with a preference for moderate tempi and the support
// its four-beat bar finds. 0 when the onsets show no pulse.
double chooseTempo(const std::vector<TimedOnset>& pulses);

// The whole grid. `pulses` find the tempo (many onsets, even if a little late); `attacks` place
// it (onsets sharp in time); either list may serve for both.
BeatGrid fitBeatGrid(const std::vector<TimedOnset>& pulses, const std::vector<TimedOnset>& attacks);

// Tempo range the grid is looked for in, and the tempo preferred between octaves.
constexpr double kSlowestBeatBpm = 40.0;
constexpr double kFastestBeatBpm = 240.0;
constexpr double kPreferredBpm = 65.0;
constexpr int kBeatsPerBar = 4;

}  // namespace democore
