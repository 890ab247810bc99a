/*
 * Builds one normalised single-cycle table per entry of kHarmonics, richest first, and for a given
 * pitch picks the first table whose highest harmonic stays under 18 kHz.
 */
#include "wavetable.h"

#include <cmath>

#include "dsp.h"

namespace datatools {

Wavetable::Wavetable(double rolloff) {
    for (int harmonics : kHarmonics) {
        std::vector<float> table(kSize + 1);
        double peak = 0.0;
        std::vector<double> values(kSize);
        for (int i = 0; i < kSize; ++i) {
            double sum = 0.0;
            for (int n = 1; n <= harmonics; ++n) sum += std::sin(kTwoPi * n * i / kSize) / std::pow(n, rolloff);
            values[i] = sum;
            peak = std::max(peak, std::fabs(sum));
        }
        // Each version is scaled by its own measured peak, so all versions reach exactly ±1
        // whatever their harmonic count.
        for (int i = 0; i < kSize; ++i) table[i] = static_cast<float>(values[i] / peak);
        table[kSize] = table[0];  // guard sample for interpolation
        tables_.push_back(std::move(table));
    }
}

int Wavetable::versionFor(double hz) const {
    for (std::size_t i = 0; i < kHarmonics.size(); ++i) {
        // At 440 Hz, 96 and 48 harmonics reach 42240 and 21120 Hz; 24 gives 10560 Hz, so version
        // 2.
        if (kHarmonics[i] * hz < 18000.0) return static_cast<int>(i);
    }
    return static_cast<int>(kHarmonics.size()) - 1;
}

}  // namespace datatools
