// Test songs written with libsndfile into the test's scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace testsongs {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

struct SongShape {
    int format = kWavFloat;
    int sampleRate = 44100;
    int channels = 2;
    double seconds = 1.0;
    int onlyChannel = -1;  // when set, every other channel is silent
};

// Different in each channel, so a swap or a dropped channel shows; the left one starts at full
// value, so the first mixed frame of a song is easy to find.
inline float signal(int channel, std::int64_t frame, int sampleRate) {
    const double t = static_cast<double>(frame) / sampleRate;
    if (channel == 0) return static_cast<float>(0.5 * std::cos(2 * 3.141592653589793 * 440 * t));
    return static_cast<float>(0.25 * std::sin(2 * 3.141592653589793 * 660 * t));
}

inline std::int64_t frameCount(const SongShape& format) {
    return static_cast<std::int64_t>(std::llround(format.seconds * format.sampleRate));
}

inline void writeSong(const std::string& path, const SongShape& format = {}) {
    SF_INFO info{};
    info.samplerate = format.sampleRate;
    info.channels = format.channels;
    info.format = format.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const std::int64_t frames = frameCount(format);
    std::vector<float> samples(static_cast<std::size_t>(frames * format.channels));
    for (std::int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < format.channels; ++c) {
            const bool silent = format.onlyChannel >= 0 && c != format.onlyChannel;
            samples[f * format.channels + c] = silent ? 0.0f : signal(c, f, format.sampleRate);
        }
    }
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

// Interleaved samples written as a sound file: channels a frame, in the given format.
inline void writeSamples(const std::string& path, int sampleRate, int channels, int format,
                         const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the first `fraction` of a file's bytes.
inline void truncateFile(const std::string& path, double fraction) {
    std::vector<std::uint8_t> bytes = readBytes(path);
    bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * fraction));
    writeBytes(path, bytes);
}

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls until the condition holds. The bound is far beyond any real need: a busy machine may
// starve the audio thread for a while, and these tests check what happens, not how fast.
template <typename Condition>
[[nodiscard]] bool waitFor(Condition condition, int timeoutMs = 30000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) return true;
        sleepMs(10);
    }
    return condition();
}

// SDL reads the driver name when the audio subsystem starts, so set it before anything opens.
inline void useAudioDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

}  // namespace testsongs
