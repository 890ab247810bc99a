/*
 * Finds the onsets of a mono sample stream with aubio's onset detector, which is opened at run
 * time and called through a table of function pointers. openAubio fills that table once, through
 * aubio(), and every OnsetDetector shares it. A failed open or a missing call leaves its reason in
 * failure; musicAnalysisFailure returns that reason, and it makes every detector invalid. feed
 * gathers samples into a kHop-long block and runs the detector each time the block is full. finish
 * pads the last partial block with zeros, runs it, and returns the onsets sorted by time, so
 * callers feed any number of times and then finish.
 */
#include "platform/music_analysis.h"

#include <aubio/aubio.h>
#include <dlfcn.h>

#include <algorithm>

namespace platform {

namespace {

// aubio pulls in FFmpeg and some seventy other libraries. Linked, they are mapped into every run
// and every player's start-up pays for them; opened here on the first analysis, only a run that
// analyses music does. The header gives the calls' types; nothing is linked against it.
struct AubioCalls {
    decltype(&new_aubio_onset) newOnset = nullptr;
    decltype(&del_aubio_onset) delOnset = nullptr;
    decltype(&aubio_onset_do) onsetDo = nullptr;
    decltype(&aubio_onset_set_threshold) setThreshold = nullptr;
    decltype(&aubio_onset_get_last_ms) lastMs = nullptr;
    decltype(&aubio_onset_get_descriptor) descriptor = nullptr;
    decltype(&new_fvec) newVector = nullptr;
    decltype(&del_fvec) delVector = nullptr;
    // Empty only when the library opened and every one of the eight lookups succeeded; loaded()
    // tests nothing but this string.
    std::string failure;

    bool loaded() const { return failure.empty(); }
};

// Casts dlsym's result to the exact pointer type of the call. Returns false when the name is
// absent, and the && chain below stops at the first such name, leaving the later pointers null.
template <typename Call>
bool find(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    return call != nullptr;
}

AubioCalls openAubio() {
    AubioCalls calls;
    // Kept open for the life of the process: FFmpeg's state must outlive every detector.
    void* library = dlopen(AUBIO_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        // dlerror may give null, so a fixed message is built instead; it joins AUBIO_LIBRARY_NAME
        // by literal concatenation, which needs that macro to be a string literal.
        calls.failure = why != nullptr ? why : AUBIO_LIBRARY_NAME " cannot be opened";
        return calls;
    }
    const bool all = find(library, "new_aubio_onset", calls.newOnset) &&
                     find(library, "del_aubio_onset", calls.delOnset) &&
                     find(library, "aubio_onset_do", calls.onsetDo) &&
                     find(library, "aubio_onset_set_threshold", calls.setThreshold) &&
                     find(library, "aubio_onset_get_last_ms", calls.lastMs) &&
                     find(library, "aubio_onset_get_descriptor", calls.descriptor) &&
                     find(library, "new_fvec", calls.newVector) && find(library, "del_fvec", calls.delVector);
    if (!all) calls.failure = std::string(AUBIO_LIBRARY_NAME " lacks a call the engine needs");
    return calls;
}

const AubioCalls& aubio() {
    // A function-local static is built on the first call only. Later calls, a failed load
    // included, reuse that result and never retry dlopen.
    static const AubioCalls calls = openAubio();  // thread-safe, once
    return calls;
}

}  // namespace

std::string musicAnalysisFailure() { return aubio().failure; }

struct OnsetDetector::Aubio {
    // The reference stays valid for the detector's life because the static table lives until the
    // process exits.
    const AubioCalls& call = aubio();
    aubio_onset_t* onset = nullptr;
    fvec_t* block = nullptr;
    fvec_t* found = nullptr;
    // Samples already in block, from 0 up to kHop; run() sets it back to 0.
    std::size_t filled = 0;
    std::vector<DetectedOnset> onsets;

    // Each handle is freed only if it was made, since the constructor can stop after any step.
    ~Aubio() {
        if (onset != nullptr) call.delOnset(onset);
        if (block != nullptr) call.delVector(block);
        if (found != nullptr) call.delVector(found);
    }

    void run() {
        call.onsetDo(onset, block, found);
        // found holds one value, and a nonzero value means this hop held an onset.
        if (found->data[0] != 0.0f) {
            const double ms = call.lastMs(onset);
            // The first block may report an onset at the very start of the stream.
            onsets.push_back({std::max(0.0, ms), static_cast<float>(call.descriptor(onset))});
        }
        filled = 0;
    }
};

OnsetDetector::OnsetDetector(OnsetKind kind, float threshold, int sampleRate) : aubio_(std::make_unique<Aubio>()) {
    // An early return leaves onset null, so valid() is false and feed and finish do nothing.
    if (sampleRate < 1 || !aubio_->call.loaded()) return;
    const char* method = kind == OnsetKind::Energy ? "energy" : "specdiff";
    aubio_->onset = aubio_->call.newOnset(method, kWindow, kHop, static_cast<uint_t>(sampleRate));
    if (aubio_->onset == nullptr) return;
    aubio_->call.setThreshold(aubio_->onset, threshold);
    aubio_->block = aubio_->call.newVector(kHop);
    aubio_->found = aubio_->call.newVector(1);
}

OnsetDetector::~OnsetDetector() = default;

bool OnsetDetector::valid() const {
    return aubio_->onset != nullptr && aubio_->block != nullptr && aubio_->found != nullptr;
}

void OnsetDetector::feed(const float* mono, std::size_t count) {
    if (!valid() || mono == nullptr) return;
    while (count > 0) {
        // Copies no more than the room left in the block. For example, with filled at 500 and
        // count at 100, n is 12; the block runs, and the other 88 samples start the next block.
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
        // For example, with filled at 200, samples 200 to 511 are zeroed so the last run sees
        // silence after the real samples.
        std::fill(aubio_->block->data + aubio_->filled, aubio_->block->data + kHop, 0.0f);
        aubio_->run();
    }
    // Moving the list out and then clearing it leaves the detector with an empty list, so a later
    // finish returns only onsets found after this call.
    std::vector<DetectedOnset> result = std::move(aubio_->onsets);
    aubio_->onsets.clear();
    // Sorted by timeMs; stable_sort keeps onsets with equal times in the order they were found.
    std::stable_sort(result.begin(), result.end(),
                     [](const DetectedOnset& a, const DetectedOnset& b) { return a.timeMs < b.timeMs; });
    return result;
}

}  // namespace platform
