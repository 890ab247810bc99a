/*
 * Out-of-line bodies of the envelope, envelope stepper, sine table, filter and buffer mixing
 * declared alongside them.
 */
#include "dsp.h"

#include <algorithm>

namespace datatools {

double Envelope::held(double t) const {
    if (t <= 0.0) return 0.0;
    // Squaring the sine gives sin², whose slope is zero at both t = 0 and t = attack.
    const double rise = t >= attack ? 1.0 : std::sin(0.5 * 3.141592653589793 * t / attack);
    const double level = decay > 0.0 ? sustain + (1.0 - sustain) * std::exp(-t / decay) : 1.0;
    return rise * rise * level;
}

double Envelope::at(double t, double length) const {
    if (t <= 0.0) return 0.0;
    if (t < length) return held(t);
    // x runs from 0 at the start of the release to 1 at its end; the fall starts from
    // held(length), so a note cut during its attack releases from that lower level.
    const double x = (t - length) / release;
    if (x >= 1.0) return 0.0;
    const double fall = std::sin(0.5 * 3.141592653589793 * (1.0 - x));
    return held(length) * fall * fall;
}

double EnvelopeStepper::next() {
    const std::size_t offset = frame_ % kStep;
    if (offset == 0) {
        from_ = envelope_.at(static_cast<double>(frame_) / kSampleRate, length_);
        // Both ends of each 16-frame segment come from the exact envelope, so the interpolated
        // values meet the curve at every multiple of 16.
        to_ = envelope_.at(static_cast<double>(frame_ + kStep) / kSampleRate, length_);
    }
    ++frame_;
    return from_ + (to_ - from_) * (static_cast<double>(offset) / kStep);
}

SineTable::SineTable() {
    for (int i = 0; i <= kSize; ++i) values[i] = std::sin(kTwoPi * i / kSize);
}

const SineTable kSineTable;

void StateVariableFilter::set(double cutoffHz, double q) {
    // The clamp keeps the cutoff below Nyquist, where tan would blow up; at 44100 Hz the limit is
    // 19845 Hz.
    const double limited = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    g_ = std::tan(3.141592653589793 * limited / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

void StereoBuffer::mixIn(const StereoBuffer& source, std::size_t offset, float gain) {
    if (offset >= frames()) return;
    const std::size_t count = std::min(source.frames(), frames() - offset);
    for (std::size_t i = 0; i < count; ++i) {
        left[offset + i] += source.left[i] * gain;
        right[offset + i] += source.right[i] * gain;
    }
}

}  // namespace datatools
