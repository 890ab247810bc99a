/*
 * Renders single notes for each instrument into their own stereo buffers. Every renderer sizes its
 * buffer to the note's length plus its envelope release plus one frame, and drives an
 * EnvelopeStepper through it. It builds the tone from table sines: detuned, filtered wavetables
 * for the pad, phase modulation for piano and bell, harmonics for bass and lead, pitch glides for
 * heartbeat and boom, and filtered noise for wind and riser. The noise voices draw from an Rng
 * made from the given seed.
 */
#include "instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rng.h"

namespace datatools {
namespace {

StereoBuffer bufferFor(const Note& note, const Envelope& envelope) {
    // The extra frame holds the sample at exactly length + release, where the envelope is back at
    // 0.
    return StereoBuffer(secondsToFrames(envelope.totalLength(note.length)) + 1);
}

// Adds a mono voice to both channels with the note's pan and velocity.
class MonoPlacer {
public:
    // Velocity is folded into the pan gains once, so put costs two multiplies per channel.
    explicit MonoPlacer(const Note& note) {
        panGains(note.pan, left_, right_);
        left_ *= static_cast<float>(note.velocity);
        right_ *= static_cast<float>(note.velocity);
    }
    void put(StereoBuffer& out, std::size_t i, double value) const {
        out.left[i] += static_cast<float>(value) * left_;
        out.right[i] += static_cast<float>(value) * right_;
    }

private:
    float left_ = 0.0f, right_ = 0.0f;
};

double uniformNoise(Rng& rng) { return rng.unit() * 2.0 - 1.0; }

}  // namespace

StereoBuffer renderPad(const Note& note, const std::function<double(double)>& cutoffAt, const Wavetable& wave) {
    const Envelope envelope{2.2, 0.0, 1.0, 3.5};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    // Three voices at −7, 0 and +6 cents, panned 0.7 left of, at, and 0.7 right of the note's pan.
    constexpr std::array<double, 3> kDetuneCents = {-7.0, 0.0, 6.0};
    constexpr std::array<double, 3> kSpread = {-0.7, 0.0, 0.7};
    std::array<StateVariableFilter, 3> filters;
    std::array<double, 3> phases = {0.13, 0.57, 0.81};
    std::array<float, 3> lefts{}, rights{};
    std::array<double, 3> steps{};
    std::array<int, 3> versions{};
    for (int v = 0; v < 3; ++v) {
        panGains(std::clamp(note.pan + kSpread[v], -1.0, 1.0), lefts[v], rights[v]);
        // Cents over 100 are semitones, so −7 cents plays pitch − 0.07.
        const double hz = noteToHz(note.pitch + kDetuneCents[v] / 100.0);
        steps[v] = hz / kSampleRate;
        versions[v] = wave.versionFor(hz);
    }
    for (std::size_t i = 0; i < out.frames(); ++i) {
        // Every 64 samples is smooth enough for a slow sweep and saves most of the tan() calls.
        if (i % 64 == 0) {
            const double absolute = note.start + static_cast<double>(i) / kSampleRate;
            // cutoffAt is given song time, not note time, so overlapping notes share one sweep;
            // breathe wobbles the cutoff between 0.65 and 1.35 times its value.
            const double breathe = 1.0 + 0.25 * sineOfCycles(0.071 * absolute) + 0.1 * sineOfCycles(0.23 * absolute);
            const double cutoffHz = cutoffAt(absolute) * breathe;
            for (auto& f : filters) f.set(cutoffHz, 0.9);
        }
        // 0.33 splits the level among the three voices.
        const double level = amplitude.next() * note.velocity * 0.33;
        for (int v = 0; v < 3; ++v) {
            phases[v] += steps[v];
            const double value = filters[v].process(wave.sample(phases[v], versions[v])) * level;
            out.left[i] += static_cast<float>(value) * lefts[v];
            out.right[i] += static_cast<float>(value) * rights[v];
        }
    }
    return out;
}

StereoBuffer renderPiano(const Note& note) {
    const Envelope envelope{0.004, 1.1, 0.0, 0.5};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    const MonoPlacer placer(note);
    const double step = noteToHz(note.pitch) / kSampleRate;
    Decay brightness(0.25), strike(0.04);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double cycles = step * static_cast<double>(i);
        // The modulation index decays from 1.35 to 0.25 with a 0.25 s time constant, so the tone
        // starts bright and mellows.
        const double index = 1.1 * brightness.next() + 0.25;
        // Dividing by 2π turns the index in radians into cycles, so this is sin(2πc + index·sin
        // 2πc): phase modulation at the note's own frequency.
        const double body = sineOfCycles(cycles + sineOfCycles(cycles) * index / kTwoPi);
        // A faint high partial that dies at once gives the key its strike.
        const double tine = 0.1 * sineOfCycles(cycles * 6.98) * strike.next();
        placer.put(out, i, (body + tine) * amplitude.next() * 0.5);
    }
    return out;
}

StereoBuffer renderBell(const Note& note) {
    const Envelope envelope{0.003, 3.2, 0.0, 1.5};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    const MonoPlacer placer(note);
    const double step = noteToHz(note.pitch) / kSampleRate;
    Decay brightness(1.2), hum(4.0);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double cycles = step * static_cast<double>(i);
        const double index = 2.2 * brightness.next() + 0.2;
        // A modulator at 3.5 times the pitch gives a bell's non-harmonic partials; its index falls
        // from 2.4 towards 0.2 with a 1.2 s time constant.
        const double body = sineOfCycles(cycles + sineOfCycles(cycles * 3.5) * index / kTwoPi);
        // A partial an octave below, fading with a 4 s time constant, adds the hum.
        const double low = 0.3 * sineOfCycles(cycles * 0.5) * hum.next();
        placer.put(out, i, (body + low) * amplitude.next() * 0.35);
    }
    return out;
}

StereoBuffer renderBass(const Note& note) {
    const Envelope envelope{0.35, 0.0, 1.0, 1.2};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    const MonoPlacer placer(note);
    const double step = noteToHz(note.pitch) / kSampleRate;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double cycles = step * static_cast<double>(i);
        const double value =
            sineOfCycles(cycles) + 0.22 * sineOfCycles(2.0 * cycles) + 0.07 * sineOfCycles(3.0 * cycles);
        placer.put(out, i, value * amplitude.next() * 0.6);
    }
    return out;
}

StereoBuffer renderHeartbeat(const Note& note) {
    const Envelope envelope{0.003, 0.28, 0.0, 0.3};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    const MonoPlacer placer(note);
    const double step = noteToHz(note.pitch) / kSampleRate;
    Decay drop(0.035);
    double cycles = 0.0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        // Frequency starts at 2.2 times the pitch and glides down with a 35 ms time constant;
        // summing the steps keeps the phase continuous while the frequency moves.
        cycles += step * (1.0 + 1.2 * drop.next());
        placer.put(out, i, sineOfCycles(cycles) * amplitude.next());
    }
    return out;
}

StereoBuffer renderLead(const Note& note, std::uint64_t seed) {
    const Envelope envelope{0.14, 0.0, 1.0, 0.7};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    const MonoPlacer placer(note);
    Rng rng(seed);
    StateVariableFilter breath;
    // Breath noise is band-passed around three times the note's frequency.
    breath.set(noteToHz(note.pitch) * 3.0, 1.2);
    const double step = noteToHz(note.pitch) / kSampleRate;
    double cycles = 0.0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato fades in between 0.35 s and 1.15 s to a depth of 0.45% of the frequency, about 8
        // cents, at 4.8 Hz.
        const double vibratoDepth = 0.0045 * std::clamp((t - 0.35) / 0.8, 0.0, 1.0);
        cycles += step * (1.0 + vibratoDepth * sineOfCycles(4.8 * t));
        const double tone = sineOfCycles(cycles) + 0.28 * sineOfCycles(2.0 * cycles) + 0.1 * sineOfCycles(3.0 * cycles);
        breath.process(uniformNoise(rng));
        const double air = breath.band() * 0.35;
        placer.put(out, i, (tone + air) * amplitude.next() * 0.4);
    }
    return out;
}

StereoBuffer renderWind(const Note& note, std::uint64_t seed) {
    // Attack and release scale with the note, so the sound lasts 1.5 times its length; wind
    // ignores pan and fills each channel from its own filter.
    const Envelope envelope{note.length * 0.4, 0.0, 1.0, note.length * 0.5};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    Rng rng(seed);
    StateVariableFilter left, right;
    // seed % 7 picks one of seven starting points in the gust cycle.
    const double phase = static_cast<double>(seed % 7) / 7.0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        if (i % 32 == 0) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The product of two sines stays within −1..1, so gust is 0..1. The left band moves
            // over 350–1250 Hz while the right moves the other way, from 1230 down to 550 Hz.
            const double gust = 0.5 + 0.5 * sineOfCycles(0.09 * t + phase) * sineOfCycles(0.031 * t + 0.25);
            left.set(350.0 + 900.0 * gust, 3.0);
            right.set(380.0 + 850.0 * (1.0 - gust * 0.8), 3.0);
        }
        left.process(uniformNoise(rng));
        right.process(uniformNoise(rng));
        const double level = amplitude.next() * note.velocity;
        out.left[i] += static_cast<float>(left.band() * level);
        out.right[i] += static_cast<float>(right.band() * level);
    }
    return out;
}

StereoBuffer renderRiser(const Note& note, std::uint64_t seed) {
    // Attack lasts the whole note, so the riser peaks only at its end and then cuts off in 0.12 s.
    const Envelope envelope{note.length, 0.0, 1.0, 0.12};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    Rng rng(seed);
    StateVariableFilter left, right;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double progress = std::min(static_cast<double>(i) / kSampleRate / note.length, 1.0);
        if (i % 32 == 0) {
            // The band climbs twelvefold, from 300 Hz to 3600 Hz. Halfway it is 300·√12 ≈ 1039 Hz,
            // and the level, scaled by progress², is a quarter.
            left.set(300.0 * std::pow(12.0, progress), 1.5);
            right.set(330.0 * std::pow(12.0, progress), 1.5);
        }
        left.process(uniformNoise(rng));
        right.process(uniformNoise(rng));
        const double level = amplitude.next() * progress * progress * note.velocity;
        out.left[i] += static_cast<float>(left.band() * level);
        out.right[i] += static_cast<float>(right.band() * level);
    }
    return out;
}

StereoBuffer renderBoom(const Note& note) {
    const Envelope envelope{0.05, 1.4, 0.0, 1.5};
    StereoBuffer out = bufferFor(note, envelope);
    EnvelopeStepper amplitude(envelope, note.length);
    const MonoPlacer placer(note);
    const double step = noteToHz(note.pitch) / kSampleRate;
    Decay drop(0.3);
    double cycles = 0.0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        // Pitch starts 1.25 times high and settles onto the note with a 0.3 s time constant.
        cycles += step * (1.0 + 0.25 * drop.next());
        placer.put(out, i, (sineOfCycles(cycles) + 0.15 * sineOfCycles(2.0 * cycles)) * amplitude.next());
    }
    return out;
}

}  // namespace datatools
