/*
 * Measures a whole buffer at once with a fresh libebur128 state that is destroyed on every return
 * path, giving the integrated loudness and the highest per-channel true peak in dBFS.
 */
#include "platform/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

struct StateCloser {
    // ebur128_destroy takes the address of the pointer, so the deleter passes the address of its
    // own copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

Loudness measureLoudness(const float* interleaved, std::size_t frames, int channels, int sampleRate) {
    Loudness result;
    if (interleaved == nullptr || frames == 0 || channels < 1 || sampleRate < 1) return result;
    std::unique_ptr<ebur128_state, StateCloser> state(ebur128_init(
        static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!state) return result;
    if (ebur128_add_frames_float(state.get(), interleaved, frames) != EBUR128_SUCCESS) return result;
    double lufs = 0.0;
    if (ebur128_loudness_global(state.get(), &lufs) != EBUR128_SUCCESS) return result;
    double peak = 0.0;
    for (int channel = 0; channel < channels; ++channel) {
        double channelPeak = 0.0;
        if (ebur128_true_peak(state.get(), static_cast<unsigned>(channel), &channelPeak) != EBUR128_SUCCESS) return result;
        peak = std::max(peak, channelPeak);
    }
    result.valid = true;
    result.integratedLufs = lufs;
    // The linear peak is turned into decibels: 0.5 gives about -6.02 dBFS, and a zero peak gives
    // -HUGE_VAL.
    result.truePeakDbfs = peak > 0.0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    return result;
}

}  // namespace platform
