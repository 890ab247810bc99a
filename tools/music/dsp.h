// Small signal-processing pieces of the music synthesizer: pitch, envelopes, filters, buffers.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace datatools {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Equal temperament, A4 (note 69) = 440 Hz.
inline double noteToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

inline std::size_t secondsToFrames(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

// Amplitude shape of one note. It starts at exactly 0, rises over `attack` on a sine curve,
// settles from 1 towards `sustain` with time constant `decay` (0 = no decay), and after the
// note's `length` falls to exactly 0 over `release` on a cosine curve. Both ends have zero
// slope, so a note never starts or stops with a click.
struct Envelope {
    double attack = 0.01;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.1;

    double held(double t) const;
    // t in seconds from the note's start; `length` is when the release begins.
    double at(double t, double length) const;
    double totalLength(double length) const { return length + release; }
};

// Steps an envelope sample by sample, evaluating it exactly every 16 samples and drawing straight
// lines between: smooth curves at a fraction of the cost, still exactly 0 at both ends.
class EnvelopeStepper {
public:
    EnvelopeStepper(const Envelope& envelope, double length) : envelope_(envelope), length_(length) {}
    double next();

private:
    static constexpr int kStep = 16;
    Envelope envelope_;
    double length_;
    std::size_t frame_ = 0;
    double from_ = 0.0, to_ = 0.0;
};

// One cycle of a sine in 8192 steps plus a guard entry, for sineOfCycles.
struct SineTable {
    static constexpr int kSize = 8192;
    double values[kSize + 1];
    SineTable();
};
extern const SineTable kSineTable;

// sin(2π·cycles) from a table: a sine oscillator read by phase in cycles (any value).
inline double sineOfCycles(double cycles) {
    const double position = (cycles - std::floor(cycles)) * SineTable::kSize;
    const int index = static_cast<int>(position);
    const double fraction = position - index;
    return kSineTable.values[index] + (kSineTable.values[index + 1] - kSineTable.values[index]) * fraction;
}

// A value that decays exponentially with time constant `seconds`, one sample per call.
class Decay {
public:
    explicit Decay(double seconds) : factor_(std::exp(-1.0 / (seconds * kSampleRate))) {}
    double next() {
        const double current = value_;
        value_ *= factor_;
        return current;
    }

private:
    double factor_;
    double value_ = 1.0;
};

// Two-pole state-variable filter (topology-preserving form): stable while its cutoff moves.
class StateVariableFilter {
public:
    void set(double cutoffHz, double q);
    // Returns the low-pass output; band() gives the band-pass output of the same step.
    double process(double input) {
        const double v3 = input - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        band_ = v1;
        return v2;
    }
    double band() const { return band_; }

private:
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
    double band_ = 0.0;
};

// A stereo signal as two planar channels.
struct StereoBuffer {
    std::vector<float> left, right;

    explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    // Adds `source` starting at frame `offset`, scaled; what falls past the end is dropped.
    void mixIn(const StereoBuffer& source, std::size_t offset, float gain);
};

// Constant-power pan: -1 left, 0 centre, 1 right.
inline void panGains(double pan, float& left, float& right) {
    const double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
    left = static_cast<float>(std::cos(angle) * 1.41421356);
    right = static_cast<float>(std::sin(angle) * 1.41421356);
}

}  // namespace datatools
