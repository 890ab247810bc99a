// Where a stretch of a song lies in another recording: both decoded by ffmpeg to one channel at a
// low rate, and the lag found where their normalised cross-correlation peaks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sound_offset {

constexpr int kRate = 11025;  // samples a second: fine enough to tell a millisecond apart

// `seconds` of the file's sound from `startSeconds`, mixed to one channel at kRate; empty when
// ffmpeg cannot read it.
inline std::vector<float> decode(const std::string& file, double startSeconds, double seconds) {
    const std::string raw = file + ".decoded.raw";
    char times[64];
    std::snprintf(times, sizeof times, "-ss %.6f -t %.6f", startSeconds, seconds);
    const std::string command = "ffmpeg -v error -y -i '" + file + "' " + times + " -ac 1 -ar " +
                                std::to_string(kRate) + " -f f32le '" + raw + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::remove(raw.c_str());
    return samples;
}

// The lag in samples (from `fromLag` to `toLag`) at which `needle` best matches `haystack`.
inline int bestLag(const std::vector<float>& haystack, const std::vector<float>& needle, int fromLag, int toLag) {
    double needleEnergy = 0.0;
    for (float s : needle) needleEnergy += static_cast<double>(s) * s;
    int best = fromLag;
    double bestScore = -2.0;
    for (int lag = std::max(fromLag, 0); lag <= toLag; ++lag) {
        if (static_cast<std::size_t>(lag) + needle.size() > haystack.size()) break;
        double dot = 0.0, energy = 0.0;
        for (std::size_t i = 0; i < needle.size(); ++i) {
            const double h = haystack[static_cast<std::size_t>(lag) + i];
            dot += h * needle[i];
            energy += h * h;
        }
        const double score = energy > 0.0 && needleEnergy > 0.0 ? dot / std::sqrt(energy * needleEnergy) : -1.0;
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

}  // namespace sound_offset
