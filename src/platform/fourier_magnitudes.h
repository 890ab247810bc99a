// The magnitudes of a block of samples' frequencies, by kissfft: the one place the engine calls
// that library.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class Spectrum {
public:
    // For blocks of `size` samples (even); their spectra have size / 2 bins.
    explicit Spectrum(int size);
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    int size() const { return size_; }
    // |X_k| × scale for k in [0, size / 2): bin k is at k × rate / size Hz. `block` holds size
    // samples; no window is applied.
    void magnitudes(const float* block, float scale, std::vector<float>& out);

private:
    struct Plan;
    int size_;
    std::unique_ptr<Plan> plan_;
};

}  // namespace platform
