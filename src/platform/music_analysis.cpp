#include "platform/music_analysis.h"

#include <aubio/aubio.h>

#include <algorithm>

namespace platform {

struct OnsetDetector::Aubio {
    aubio_onset_t* onset = nullptr;
    fvec_t* block = nullptr;
    fvec_t* found = nullptr;
    std::size_t filled = 0;
    std::vector<DetectedOnset> onsets;

    ~Aubio() {
        if (onset != nullptr) del_aubio_onset(onset);
        if (block != nullptr) del_fvec(block);
        if (found != nullptr) del_fvec(found);
    }

    void run() {
        aubio_onset_do(onset, block, found);
        if (found->data[0] != 0.0f) {
            const double ms = aubio_onset_get_last_ms(onset);
            // The first block may report an onset at the very start of the stream.
            onsets.push_back({std::max(0.0, ms), static_cast<float>(aubio_onset_get_descriptor(onset))});
        }
        filled = 0;
    }
};

OnsetDetector::OnsetDetector(OnsetKind kind, float threshold, int sampleRate) : aubio_(std::make_unique<Aubio>()) {
    if (sampleRate < 1) return;
    const char* method = kind == OnsetKind::Energy ? "energy" : "specdiff";
    aubio_->onset = new_aubio_onset(method, kWindow, kHop, static_cast<uint_t>(sampleRate));
    if (aubio_->onset == nullptr) return;
    aubio_onset_set_threshold(aubio_->onset, threshold);
    aubio_->block = new_fvec(kHop);
    aubio_->found = new_fvec(1);
}

OnsetDetector::~OnsetDetector() = default;

bool OnsetDetector::valid() const {
    return aubio_->onset != nullptr && aubio_->block != nullptr && aubio_->found != nullptr;
}

void OnsetDetector::feed(const float* mono, std::size_t count) {
    if (!valid() || mono == nullptr) return;
    while (count > 0) {
        const std::size_t n = std::min(count, static_cast<std::size_t>(kHop) - aubio_->filled);
        std::copy(mono, mono + n, aubio_->block->data + aubio_->filled);
        aubio_->filled += n;
        mono += n;
        count -= n;
        if (aubio_->filled == static_cast<std::size_t>(kHop)) aubio_->run();
    }
}

std::vector<DetectedOnset> OnsetDetector::finish() {
    if (!valid()) return {};
    if (aubio_->filled > 0) {
        std::fill(aubio_->block->data + aubio_->filled, aubio_->block->data + kHop, 0.0f);
        aubio_->run();
    }
    std::vector<DetectedOnset> result = std::move(aubio_->onsets);
    aubio_->onsets.clear();
    std::stable_sort(result.begin(), result.end(),
                     [](const DetectedOnset& a, const DetectedOnset& b) { return a.timeMs < b.timeMs; });
    return result;
}

}  // namespace platform
