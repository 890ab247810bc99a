// Onsets of music, found with aubio: the one place the engine calls that library, opened on the
// first analysis rather than linked. Samples come in as a mono stream in blocks of any size; the
// onsets come out once the stream has ended.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct DetectedOnset {
    double timeMs = 0.0;    // from the first sample fed
    float strength = 0.0f;  // the detection function's value where the onset was picked
};

// Which change of the sound marks an onset.
// Empty when aubio is there to use; otherwise why it is not (the loader's words). Opens it if
// nothing has yet.
std::string musicAnalysisFailure();

enum class OnsetKind {
    Energy,              // a rise of loudness: found even in soft music, but some tens of ms late
    SpectralDifference,  // a change of the spectrum: sharp in time, catches bells and plucked notes
};

class OnsetDetector {
public:
    // `threshold` is aubio's peak-picking threshold: lower finds quieter onsets.
    OnsetDetector(OnsetKind kind, float threshold, int sampleRate);
    ~OnsetDetector();
    OnsetDetector(const OnsetDetector&) = delete;
    OnsetDetector& operator=(const OnsetDetector&) = delete;

    // False when aubio is missing or refused the settings (a sample rate it cannot use); feeding then
    // does nothing.
    bool valid() const;
    void feed(const float* mono, std::size_t count);
    // Runs the last, silence-padded block and hands over every onset found, in time order.
    [[nodiscard]] std::vector<DetectedOnset> finish();

    // Samples between two runs of the detector, and the analysis window.
    static constexpr int kHop = 512;
    static constexpr int kWindow = 1024;

private:
    struct Aubio;
    std::unique_ptr<Aubio> aubio_;
};

}  // namespace platform
