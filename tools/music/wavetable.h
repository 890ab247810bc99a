// Band-limited single-cycle waves: a soft sawtooth summed from sines, in several versions with
// fewer harmonics for higher notes, so no harmonic ever passes the Nyquist frequency.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace datatools {

class Wavetable {
public:
    // Harmonic n has amplitude 1 / n^rolloff.
    explicit Wavetable(double rolloff);
    // The richest version whose top harmonic stays below 18 kHz for a wave at `hz`.
    int versionFor(double hz) const;
    // One sample of a version at phase in cycles (any value).
    float sample(double phase, int version) const {
        const std::vector<float>& table = tables_[static_cast<std::size_t>(version)];
        const double position = (phase - std::floor(phase)) * kSize;
        const int index = static_cast<int>(position);
        const float fraction = static_cast<float>(position - index);
        return table[index] + (table[index + 1] - table[index]) * fraction;
    }

private:
    static constexpr int kSize = 4096;
    static constexpr std::array<int, 7> kHarmonics = {96, 48, 24, 12, 6, 3, 1};
    std::vector<std::vector<float>> tables_;
};

}  // namespace datatools
