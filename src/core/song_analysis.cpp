/*
 * Turns a song's bytes into a SongAnalysis. The decoded audio is read once as mono blocks, and
 * each block feeds two onset detectors and an RMS envelope meter together. Both onset lists,
 * weighted by their scaled strengths, go to fitBeatGrid for the tempo, and the spectral-difference
 * onsets become the stored onsets. Values are rounded to the cache file's precision before
 * placeBeats lays the grid out over the song. The SongAnalysis methods then answer beat, bar and
 * loudness questions from the placed beats and the envelope.
 */
#include "core/song_analysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/binary_file.h"
#include "core/song_samples.h"
#include "platform/audio_decoder.h"
#include "platform/music_analysis.h"

namespace democore {
namespace {

// Loudness rises find the tempo even in soft music; changes of the spectrum, found down to quiet
// ones, are sharp in time and are the onsets an author gets.
constexpr float kPulseThreshold = 0.3f;
constexpr float kAttackThreshold = 0.1f;
// A grid beat this little before the song's start is its first beat.
constexpr double kEarlyMs = 30.0;
constexpr double kFullStrengthQuantile = 0.9;

// Strengths against the song's strong onsets, 0 to 1: the strongest tenth count as full
// strength, so one very loud hit (and the echoes of it) neither makes every other onset faint
// nor outweighs them all when the beat is looked for.
std::vector<SongOnset> scaled(const std::vector<platform::DetectedOnset>& onsets) {
    // Returns early because size() - 1 is taken below.
    if (onsets.empty()) return {};
    std::vector<float> strengths;
    for (const platform::DetectedOnset& onset : onsets) strengths.push_back(onset.strength);
    // With 11 onsets the rank is 0.9 × 10 = 9: the second-strongest strength counts as full, and
    // the strongest is clamped to 1.
    const auto rank = static_cast<std::size_t>(kFullStrengthQuantile * static_cast<double>(strengths.size() - 1));
    // Only the copy is reordered, so the onsets keep their time order for the loop below.
    std::nth_element(strengths.begin(), strengths.begin() + static_cast<std::ptrdiff_t>(rank), strengths.end());
    // Falls back to 1 when the quantile is zero, so the division stays finite.
    const float full = strengths[rank] > 0.0f ? strengths[rank] : 1.0f;
    std::vector<SongOnset> result;
    for (const platform::DetectedOnset& onset : onsets)
        result.push_back({static_cast<int>(std::lround(onset.timeMs)), std::clamp(onset.strength / full, 0.0f, 1.0f)});
    return result;
}

std::vector<TimedOnset> timed(const std::vector<platform::DetectedOnset>& onsets) {
    std::vector<TimedOnset> result;
    const std::vector<SongOnset> strengths = scaled(onsets);
    for (std::size_t i = 0; i < onsets.size(); ++i)
        result.push_back({onsets[i].timeMs, std::max(1e-3, static_cast<double>(strengths[i].strength))});
    return result;
}

// RMS of the mono mix over steps of a fixed length.
class EnvelopeMeter {
public:
    // stepFrames_ is the number of frames per step and is at least 1: 44100 Hz with 50 ms steps
    // gives 2205.
    EnvelopeMeter(int sampleRate, int stepMs)
        : stepFrames_(std::max<std::int64_t>(1, static_cast<std::int64_t>(sampleRate) * stepMs / 1000)) {}

    void add(const float* mono, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            sum_ += static_cast<double>(mono[i]) * mono[i];
            // A step is flushed as soon as it fills, so steps run across block boundaries.
            if (++frames_ == stepFrames_) flush();
        }
    }
    std::vector<float> finish() {
        // The last, partial step is averaged over the frames it actually has.
        if (frames_ > 0) flush();
        return std::move(values_);
    }

private:
    void flush() {
        values_.push_back(static_cast<float>(std::sqrt(sum_ / static_cast<double>(frames_))));
        sum_ = 0.0;
        frames_ = 0;
    }

    std::int64_t stepFrames_;
    std::int64_t frames_ = 0;
    double sum_ = 0.0;
    std::vector<float> values_;
};

// Rounds to the nearest multiple of step: rounded(2.34567, 1e-3) gives 2.346.
double rounded(double value, double step) { return std::round(value / step) * step; }

// Kept at the precision the cache file holds, so an analysis made now and one read back from the
// cache are the same, to the last onset and beat.
void roundToCache(SongAnalysis& analysis) {
    analysis.grid.bpm = rounded(analysis.grid.bpm, 1e-6);
    analysis.grid.phaseMs = rounded(analysis.grid.phaseMs, 1e-3);
    // For example, a 500 ms beat with a phase of 499.9996 rounds to 500.000, a whole beat.
    if (analysis.grid.found() && analysis.grid.phaseMs >= analysis.grid.beatMs()) {
        // Rounded up onto the next beat: that beat is the first one now.
        analysis.grid.phaseMs = 0.0;
        analysis.grid.barPhase = (analysis.grid.barPhase + 1) % kBeatsPerBar;
    }
    for (SongOnset& onset : analysis.onsets) onset.strength = static_cast<float>(rounded(onset.strength, 1e-4));
    for (float& value : analysis.envelope) value = static_cast<float>(rounded(value, 1e-5));
}

}  // namespace

void SongAnalysis::placeBeats() {
    beats.clear();
    firstBarBeat = 0;
    // With no grid or no length, beats stays empty and firstBarBeat stays 0.
    if (!grid.found() || lengthMs <= 0) return;
    const double period = grid.beatMs();
    // first is the lowest grid index whose beat lies no more than kEarlyMs before 0. A phase of 10
    // ms with a 500 ms period gives ceil(-40/500) = 0. A phase of 480 ms gives ceil(-510/500) =
    // -1, a beat at -20 ms, which the max below clamps to 0.
    const auto first = static_cast<long long>(std::ceil((-kEarlyMs - grid.phaseMs) / period));
    for (long long k = first;; ++k) {
        const double t = grid.phaseMs + static_cast<double>(k) * period;
        // A beat exactly at lengthMs is still kept.
        if (t > lengthMs) break;
        beats.push_back(std::max(0, static_cast<int>(std::lround(t))));
    }
    // Grid index k = first + i opens a bar when k matches barPhase modulo kBeatsPerBar, so the
    // index in beats is shifted by first. The double modulo keeps a negative remainder inside
    // 0..kBeatsPerBar-1.
    firstBarBeat = static_cast<int>((((grid.barPhase - first) % kBeatsPerBar) + kBeatsPerBar) % kBeatsPerBar);
}

bool SongAnalysis::opensBar(std::size_t beatIndex) const {
    const long long offset = static_cast<long long>(beatIndex) - firstBarBeat;
    // The same double modulo lets indices before firstBarBeat resolve too.
    return ((offset % kBeatsPerBar) + kBeatsPerBar) % kBeatsPerBar == 0;
}

int SongAnalysis::nearestBeat(int t) const {
    if (beats.empty()) return t;
    const auto after = std::lower_bound(beats.begin(), beats.end(), t);
    // Before the first beat, or after the last, the beat at that end is returned.
    if (after == beats.begin()) return *after;
    if (after == beats.end()) return beats.back();
    const int later = *after, earlier = *(after - 1);
    // A tie goes to the earlier beat. The differences are taken in long long so that int cannot
    // overflow.
    return static_cast<long long>(later) - t < static_cast<long long>(t) - earlier ? later : earlier;
}

float SongAnalysis::envelopeMax(int fromMs, int toMs) const {
    if (envelopeStepMs <= 0 || envelope.empty() || toMs <= fromMs) return 0.0f;
    // Maps milliseconds to envelope steps: with 50 ms steps, [120, 260) covers steps 2 to 5. Using
    // toMs - 1 keeps an end that falls exactly on a step boundary out of the next step. Both ends
    // are clamped to the envelope.
    const long long first = std::max<long long>(0, fromMs / envelopeStepMs);
    const long long last = std::min<long long>(static_cast<long long>(envelope.size()) - 1,
                                               (static_cast<long long>(toMs) - 1) / envelopeStepMs);
    float peak = 0.0f;
    for (long long i = first; i <= last; ++i) peak = std::max(peak, envelope[static_cast<std::size_t>(i)]);
    return peak;
}

SongAnalysisResult analyseSong(std::vector<std::uint8_t> bytes, const std::string& path, const std::stop_token& stop) {
    auto data = std::make_shared<platform::SoundData>();
    data->bytes = std::move(bytes);
    // Probing first gives a readable reason when the bytes are not sound at all.
    if (const platform::AudioResult probed = platform::probeSound(*data); probed != platform::AudioResult::ok)
        return {std::nullopt, path + " cannot be decoded: " + platform::audioResultText(probed)};
    std::unique_ptr<platform::Decoder> decoder;
    if (const platform::AudioResult opened = platform::Decoder::open(data, decoder); opened != platform::AudioResult::ok)
        return {std::nullopt, path + " cannot be decoded: " + platform::audioResultText(opened)};

    // Checked only after the decoder opens, so a bad file is reported as a bad file even where
    // analysis is unavailable.
    if (const std::string missing = platform::musicAnalysisFailure(); !missing.empty())
        return {std::nullopt, path + " cannot be analysed: " + missing};
    const int sampleRate = decoder->sampleRate();
    platform::OnsetDetector pulses(platform::OnsetKind::Energy, kPulseThreshold, sampleRate);
    platform::OnsetDetector attacks(platform::OnsetKind::SpectralDifference, kAttackThreshold, sampleRate);
    // A detector can refuse the sample rate.
    if (!pulses.valid() || !attacks.valid())
        return {std::nullopt, path + ": its sample rate of " + std::to_string(sampleRate) + " Hz cannot be analysed"};
    SongAnalysis analysis;
    EnvelopeMeter envelope(sampleRate, analysis.envelopeStepMs);

    // One pass gives every block to all three consumers, so the song is decoded only once.
    const std::int64_t total = readMonoBlocks(*decoder, [&](const float* mono, std::size_t count) {
        pulses.feed(mono, count);
        attacks.feed(mono, count);
        envelope.add(mono, count);
    }, stop);
    // A stop takes precedence over the other outcomes, even when it comes partway through.
    if (stop.stop_requested()) return {std::nullopt, "stopped"};
    if (total == 0) return {std::nullopt, path + " holds no sound"};

    const std::vector<platform::DetectedOnset> pulseOnsets = pulses.finish();
    const std::vector<platform::DetectedOnset> attackOnsets = attacks.finish();
    // Length from the frame count, truncated: 441000 frames at 44100 Hz give 10000 ms.
    analysis.lengthMs = static_cast<int>(total * 1000 / sampleRate);
    analysis.grid = fitBeatGrid(timed(pulseOnsets), timed(attackOnsets));
    analysis.onsets = scaled(attackOnsets);
    analysis.envelope = envelope.finish();
    // Rounding before placeBeats means the beats come from the same grid values the cache file
    // stores.
    roundToCache(analysis);
    analysis.placeBeats();
    return {std::move(analysis), ""};
}

SongAnalysisResult analyseSongFile(const std::string& path, const std::stop_token& stop) {
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(path, bytes)) return {std::nullopt, "cannot read " + path};
    return analyseSong(std::move(bytes), path, stop);
}

}  // namespace democore
