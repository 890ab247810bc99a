/*
 * Computes scaled magnitude spectra of real sample blocks with kissfft's real transform; the plan,
 * made once per size, keeps the library config and a reused bin buffer.
 */
#include "platform/fourier_magnitudes.h"

#include <kiss_fftr.h>

#include <cmath>

namespace platform {

struct Spectrum::Plan {
    kiss_fftr_cfg config = nullptr;
    std::vector<kiss_fft_cpx> bins;
    ~Plan() { kiss_fftr_free(config); }
};

Spectrum::Spectrum(int size) : size_(size), plan_(std::make_unique<Plan>()) {
    plan_->config = kiss_fftr_alloc(size, 0, nullptr, nullptr);
    plan_->bins.resize(static_cast<std::size_t>(size / 2 + 1));
}

Spectrum::~Spectrum() = default;

void Spectrum::magnitudes(const float* block, float scale, std::vector<float>& out) {
    // Of the size / 2 + 1 bins kissfft fills (513 for size 1024), the last is skipped, so only 512
    // are returned.
    const std::size_t count = static_cast<std::size_t>(size_ / 2);
    out.resize(count);
    kiss_fftr(plan_->config, block, plan_->bins.data());
    for (std::size_t k = 0; k < count; ++k) {
        const kiss_fft_cpx& bin = plan_->bins[k];
        out[k] = std::sqrt(bin.r * bin.r + bin.i * bin.i) * scale;
    }
}

}  // namespace platform
