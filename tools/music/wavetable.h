// Band-limited single-cycle waves: a soft sawtooth summed from sines, in several versions with
// fewer harmonics for higher notes, so no harmonic ever passes the Nyquist frequency.
#pragma once

#include <array>
#include <vector>

namespace datatools {

class Wavetable {
public:
    // Harmonic n has amplitude 1 / n^rolloff.
    explicit Wavetable(double rolloff);
    // The richest version whose top harmonic stays below 18 kHz for a wave at `hz`.
    int versionFor(double hz) const;
    // One sample of a version at phase in cycles (any value).
    float sample(double phase, int version) const;

private:
    static constexpr int kSize = 4096;
    static constexpr std::array<int, 7> kHarmonics = {96, 48, 24, 12, 6, 3, 1};
    std::vector<std::vector<float>> tables_;
};

}  // namespace datatools
