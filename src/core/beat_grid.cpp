#include "core/beat_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace democore {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The pulse is looked for from a slow bar to a fast sixteenth.
constexpr double kSlowestPulseBpm = 8.0;
constexpr double kFastestPulseBpm = 260.0;
constexpr double kScanStepBpm = 0.02;
// A slower pulse this nearly as strong as the strongest one is its fundamental.
constexpr double kHarmonicShare = 0.97;
// How widely the preference for moderate tempi reaches, in octaves (one standard deviation).
constexpr double kPreferenceOctaves = 0.85;
// How much the bar (a quarter of the tempo) adds to a tempo's own periodicity.
constexpr double kBarWeight = 0.5;
constexpr std::size_t kFewestOnsets = 6;
// An onset this close to a beat (and within an eighth of the beat) places the grid.
constexpr double kInlierMs = 50.0;
constexpr std::size_t kFewestInliers = 8;
// The comb that narrows the grid: how far its period may move from the coarse one, how much it
// may drift over the song between two periods tried, and how near a beat an onset must lie.
constexpr double kCombPeriodRange = 0.008;
constexpr double kCombDriftMs = 4.0;
constexpr double kCombHalfWidthMs = 15.0;

double strengthOf(const std::vector<TimedOnset>& onsets, double bpm) { return std::abs(periodicity(onsets, bpm)); }

// The strongest periodicity within a relative distance of `bpm`, for peaks a scan step may miss.
double strongestNear(const std::vector<TimedOnset>& onsets, double bpm, double relative, int steps) {
    double best = 0.0;
    for (int i = -steps; i <= steps; ++i)
        best = std::max(best, strengthOf(onsets, bpm * (1.0 + relative * i / steps)));
    return best;
}

double bestNear(const std::vector<TimedOnset>& onsets, double bpm, double relative, int steps) {
    double best = 0.0, bestBpm = bpm;
    for (int i = -steps; i <= steps; ++i) {
        const double candidate = bpm * (1.0 + relative * i / steps);
        const double s = strengthOf(onsets, candidate);
        if (s > best) {
            best = s;
            bestBpm = candidate;
        }
    }
    return bestBpm;
}

// The strongest periodicity over the pulse range. A pulse that is as strong at a whole fraction
// of its tempo is that fraction's harmonic (a click track is equally strong at twice and three
// times its tempo), so the fraction is taken.
double fundamentalPulse(const std::vector<TimedOnset>& onsets) {
    double strongest = 0.0, fundamental = kSlowestPulseBpm;
    const auto steps = static_cast<int>((kFastestPulseBpm - kSlowestPulseBpm) / kScanStepBpm);
    for (int i = 0; i <= steps; ++i) {
        const double bpm = kSlowestPulseBpm + kScanStepBpm * i;
        const double s = strengthOf(onsets, bpm);
        if (s > strongest) {
            strongest = s;
            fundamental = bpm;
        }
    }
    for (int fraction : {4, 3, 2}) {
        const double slower = fundamental / fraction;
        if (slower >= kSlowestPulseBpm && strongestNear(onsets, slower, 0.003, 15) >= kHarmonicShare * strongest)
            return slower;
    }
    return fundamental;
}

double preference(double bpm) {
    const double octaves = std::log2(bpm / kPreferredBpm) / kPreferenceOctaves;
    return std::exp(-0.5 * octaves * octaves);
}

double wrap(double phase, double period) {
    const double wrapped = std::fmod(phase, period);
    return wrapped < 0.0 ? wrapped + period : wrapped;
}

struct Placement {
    double beatMs = 0.0;
    double phaseMs = 0.0;
};

// The period and phase near the given ones that bring the most onset strength within a few ms of
// a beat: every period that drifts less than a few ms over the song, every phase a quarter of a
// beat either side. The coarse grid comes from periodicity, whose peaks are as wide as one beat
// over the whole song; this narrows it to what the sharp onsets say. False when too few onsets
// fall on any such grid.
bool combPlacement(const std::vector<TimedOnset>& onsets, Placement& placement) {
    if (onsets.size() < kFewestInliers) return false;
    double last = 0.0;
    for (const TimedOnset& onset : onsets) last = std::max(last, onset.timeMs);
    const double beats = std::max(1.0, last / placement.beatMs);
    const double periodStep = kCombDriftMs / beats;
    const double periodRange = kCombPeriodRange * placement.beatMs;
    const int reach = static_cast<int>(placement.beatMs / 2.0);
    std::vector<double> bins(static_cast<std::size_t>(2 * reach + 1));
    double bestScore = 0.0;
    std::size_t bestCount = 0;
    Placement best = placement;
    for (double period = placement.beatMs - periodRange; period <= placement.beatMs + periodRange; period += periodStep) {
        std::fill(bins.begin(), bins.end(), 0.0);
        for (const TimedOnset& onset : onsets) {
            const double r = onset.timeMs - placement.phaseMs;
            const auto d = static_cast<int>(std::lround(r - std::round(r / period) * period));
            if (std::abs(d) <= reach) bins[static_cast<std::size_t>(d + reach)] += onset.strength;
        }
        // A window of the comb's width slid over the residues.
        const int half = static_cast<int>(kCombHalfWidthMs);
        double window = 0.0;
        for (int i = 0; i <= std::min(2 * half, 2 * reach); ++i) window += bins[static_cast<std::size_t>(i)];
        for (int centre = half; centre + half <= 2 * reach; ++centre) {
            if (centre > half) {
                window += bins[static_cast<std::size_t>(centre + half)];
                window -= bins[static_cast<std::size_t>(centre - half - 1)];
            }
            if (window > bestScore) {
                bestScore = window;
                best = {period, placement.phaseMs + (centre - reach)};
            }
        }
    }
    for (const TimedOnset& onset : onsets) {
        const double r = onset.timeMs - best.phaseMs;
        if (std::abs(r - std::round(r / best.beatMs) * best.beatMs) <= kCombHalfWidthMs) ++bestCount;
    }
    if (bestCount < kFewestInliers) return false;
    placement = best;
    return true;
}

// Least squares over the onsets within `tolerance` of a beat, weighted by strength: the beat
// period and phase that put them closest to beats. Keeps the placement when too few are near.
bool refinePlacement(const std::vector<TimedOnset>& onsets, Placement& placement, double tolerance) {
    for (int round = 0; round < 3; ++round) {
        double sw = 0, sk = 0, st = 0, skk = 0, skt = 0;
        std::size_t inliers = 0;
        double lowest = 1e300, highest = -1e300;
        for (const TimedOnset& onset : onsets) {
            const double k = std::round((onset.timeMs - placement.phaseMs) / placement.beatMs);
            if (std::abs(onset.timeMs - (placement.phaseMs + k * placement.beatMs)) > tolerance) continue;
            const double w = onset.strength;
            sw += w;
            sk += w * k;
            st += w * onset.timeMs;
            skk += w * k * k;
            skt += w * k * onset.timeMs;
            ++inliers;
            lowest = std::min(lowest, k);
            highest = std::max(highest, k);
        }
        if (inliers < kFewestInliers || highest - lowest < static_cast<double>(kFewestInliers)) return round > 0;
        const double spread = skk - sk * sk / sw;
        if (spread <= 0.0) return round > 0;
        const double beatMs = (skt - sk * st / sw) / spread;
        // A fit that wanders off the tempo it started from has latched onto something else.
        if (std::abs(beatMs - placement.beatMs) > 0.01 * placement.beatMs) return round > 0;
        placement.beatMs = beatMs;
        placement.phaseMs = (st - beatMs * sk) / sw;
    }
    return true;
}

// Which of the four beats of a bar carries the most onset strength: chord changes, bass notes
// and accents fall on a bar's first beat.
int strongestBarBeat(const std::vector<TimedOnset>& onsets, const Placement& placement) {
    std::array<double, kBeatsPerBar> weight{};
    const double tolerance = std::min(kInlierMs, placement.beatMs / 8.0);
    for (const TimedOnset& onset : onsets) {
        const double k = std::round((onset.timeMs - placement.phaseMs) / placement.beatMs);
        if (std::abs(onset.timeMs - (placement.phaseMs + k * placement.beatMs)) > tolerance) continue;
        const auto beat = static_cast<long long>(k);
        weight[static_cast<std::size_t>(((beat % kBeatsPerBar) + kBeatsPerBar) % kBeatsPerBar)] += onset.strength;
    }
    return static_cast<int>(std::max_element(weight.begin(), weight.end()) - weight.begin());
}

// Where the beats of the tempo fall. The pulse at the strongest octave of the tempo is placed
// most surely: a slower one (the bar) falls on beats itself; of the beats a faster one (eighths)
// offers, the one that agrees best with the beats' own periodicity is taken.
double beatPhase(const std::vector<TimedOnset>& onsets, double bpm) {
    double strongest = bpm, strength = 0.0;
    for (double octave : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        const double s = strengthOf(onsets, bpm * octave);
        if (s > strength) {
            strength = s;
            strongest = bpm * octave;
        }
    }
    const double period = 60000.0 / strongest;
    const double phase = std::arg(periodicity(onsets, strongest)) / kTwoPi * period;
    if (strongest <= bpm) return phase;
    const std::complex<double> beats = periodicity(onsets, bpm);
    const double beatMs = 60000.0 / bpm;
    double best = phase, agreement = -2.0;
    for (double candidate = phase; candidate < phase + beatMs - 1e-6; candidate += period) {
        const double a = std::real(beats * std::polar(1.0, -kTwoPi * candidate / beatMs));
        if (a > agreement) {
            agreement = a;
            best = candidate;
        }
    }
    return best;
}

}  // namespace

std::complex<double> periodicity(const std::vector<TimedOnset>& onsets, double bpm) {
    std::complex<double> sum;
    double total = 0.0;
    const double cyclesPerMs = bpm / 60000.0;
    for (const TimedOnset& onset : onsets) {
        const double turn = kTwoPi * std::fmod(onset.timeMs * cyclesPerMs, 1.0);
        sum += onset.strength * std::complex<double>(std::cos(turn), std::sin(turn));
        total += onset.strength;
    }
    return total > 0.0 ? sum / total : std::complex<double>();
}

double chooseTempo(const std::vector<TimedOnset>& pulses) {
    if (pulses.size() < kFewestOnsets) return 0.0;
    // The fundamental is measured finely where it is strongest; its octaves are exact multiples.
    const double fundamental = bestNear(pulses, bestNear(pulses, fundamentalPulse(pulses), 0.004, 40), 0.0002, 40);
    // Octaves of the fundamental in the beat range: a beat, its eighths or its half notes show the
    // same pulse; what tells them apart is the bar above and a listener's sense of a beat. A beat
    // faster than the fundamental would have beats with nothing on them, unless the fundamental
    // is too slow to be a beat at all (a bar).
    double lowest = fundamental;
    while (lowest / 2.0 >= kSlowestBeatBpm) lowest /= 2.0;
    while (lowest < kSlowestBeatBpm) lowest *= 2.0;
    const double fastest = fundamental >= kSlowestBeatBpm ? fundamental * 1.001 : kFastestBeatBpm;
    double best = 0.0, bestBpm = 0.0;
    for (double bpm = lowest; bpm <= std::min(fastest, kFastestBeatBpm); bpm *= 2.0) {
        const double support =
            strongestNear(pulses, bpm, 0.0015, 5) + kBarWeight * strongestNear(pulses, bpm / kBeatsPerBar, 0.0015, 5);
        if (support * preference(bpm) > best) {
            best = support * preference(bpm);
            bestBpm = bpm;
        }
    }
    return bestBpm;
}

BeatGrid fitBeatGrid(const std::vector<TimedOnset>& pulses, const std::vector<TimedOnset>& attacks) {
    const std::vector<TimedOnset>& tempoOnsets = pulses.size() >= kFewestOnsets ? pulses : attacks;
    const double bpm = chooseTempo(tempoOnsets);
    if (bpm <= 0.0) return {};
    Placement placement;
    placement.beatMs = 60000.0 / bpm;
    placement.phaseMs = beatPhase(tempoOnsets, bpm);
    // A tempo a little off turns the phase it gives at time 0, but not in the middle of the
    // onsets it was measured on: the grid is held there while the comb narrows its period.
    double weight = 0.0, middle = 0.0;
    for (const TimedOnset& onset : tempoOnsets) {
        weight += onset.strength;
        middle += onset.strength * onset.timeMs;
    }
    middle /= weight;
    placement.phaseMs += std::round((middle - placement.phaseMs) / placement.beatMs) * placement.beatMs;
    // Sharp onsets place the grid best; late ones only when there are not enough sharp ones.
    if (Placement sharp = placement; combPlacement(attacks, sharp)) {
        placement = sharp;
        (void)refinePlacement(attacks, placement, kCombHalfWidthMs);
    } else if (combPlacement(tempoOnsets, placement)) {
        (void)refinePlacement(tempoOnsets, placement, kCombHalfWidthMs);
    }

    std::vector<TimedOnset> all = pulses;
    all.insert(all.end(), attacks.begin(), attacks.end());
    const int barBeat = strongestBarBeat(all, placement);
    // Phase into the first period; the bar's first beat moves with it.
    const double phase = wrap(placement.phaseMs, placement.beatMs);
    const auto shift = static_cast<long long>(std::llround((placement.phaseMs - phase) / placement.beatMs));
    BeatGrid grid;
    grid.bpm = 60000.0 / placement.beatMs;
    grid.phaseMs = phase;
    grid.barPhase = static_cast<int>((((barBeat + shift) % kBeatsPerBar) + kBeatsPerBar) % kBeatsPerBar);
    return grid;
}

}  // namespace democore
