// A click track written with libsndfile: a short, sharp click on every beat of a steady tempo,
// the first beat of each four-beat bar louder, so a song's analysis has a known truth.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace clicktrack {

struct Track {
    double bpm = 132.0;
    double firstBeatMs = 250.0;
    double seconds = 20.0;
    int sampleRate = 44100;
    double loud = 0.9;   // the bar's first beat
    double soft = 0.63;  // the other three
};

inline double beatMs(const Track& t) { return 60000.0 / t.bpm; }

// Every click's time in ms, and whether it opens a bar.
inline std::vector<double> clickTimes(const Track& t) {
    std::vector<double> times;
    for (double ms = t.firstBeatMs; ms < t.seconds * 1000.0 - 100.0; ms += beatMs(t)) times.push_back(ms);
    return times;
}

inline void write(const std::string& path, const Track& t = {}) {
    SF_INFO info{};
    info.samplerate = t.sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    const auto frames = static_cast<std::size_t>(t.seconds * t.sampleRate);
    std::vector<float> samples(2 * frames, 0.0f);
    const std::vector<double> times = clickTimes(t);
    for (std::size_t beat = 0; beat < times.size(); ++beat) {
        const double level = beat % 4 == 0 ? t.loud : t.soft;
        const auto start = static_cast<std::size_t>(std::lround(times[beat] / 1000.0 * t.sampleRate));
        // 30 ms of a 1.5 kHz tone falling away fast: an attack as sharp as a drum's.
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.03 * t.sampleRate) && start + i < frames; ++i) {
            const double s = static_cast<double>(i) / t.sampleRate;
            const auto v = static_cast<float>(level * std::exp(-s * 150.0) * std::sin(2.0 * 3.141592653589793 * 1500.0 * s));
            samples[2 * (start + i)] = v;
            samples[2 * (start + i) + 1] = v;
        }
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames)), static_cast<sf_count_t>(frames));
    sf_close(file);
}

}  // namespace clicktrack
