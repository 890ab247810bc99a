// Sine tones written as float WAV files with libsndfile, for the music checks.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace checktest {

// A 1 kHz sine of the given peak (1 is full scale; above it the song clips), the same in every channel.
inline bool writeTone(const std::string& path, double peak, double seconds, int channels = 2, int rate = 48000) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (sf_count_t f = 0; f < frames; ++f) {
        const float value = static_cast<float>(peak * std::sin(2 * 3.141592653589793 * 1000.0 * f / rate));
        for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(f) * channels + c] = value;
    }
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return written;
}

}  // namespace checktest
