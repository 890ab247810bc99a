// Loudness by the EBU R128 method (libebur128): the integrated loudness of a whole piece and its
// true peak. The one place the engine and its tools call that library.
#pragma once

#include <cstddef>

namespace platform {

struct Loudness {
    bool valid = false;               // false: no samples, a bad format, or the library refused
    double integratedLufs = 0.0;      // -HUGE_VAL for digital silence
    double truePeakDbfs = 0.0;        // the loudest channel's true peak, dB relative to full scale
};

// Measures interleaved float samples (full scale is 1.0) of `channels` channels at `sampleRate`.
[[nodiscard]] Loudness measureLoudness(const float* interleaved, std::size_t frames, int channels,
                                       int sampleRate);

}  // namespace platform
