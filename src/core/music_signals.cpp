/*
 * Turns a song decoded whole into the signals shaders and parameters follow. load starts a worker
 * that fills a shared Decoding record, and frame (or waitForSong) moves the finished samples into
 * song_ once the atomic done flag is set. measure reads the kWindow samples ending at a time to
 * get the spectrum, RMS loudness and band levels, and it gets the onset pulse and the beat and bar
 * phases from the song analysis service. frame then moves the smoothed and integrated spectra on
 * by the elapsed time. valueAt gives the signals that keep no history at any time, and reuses the
 * frame's values when it is asked for the frame's own time.
 */
#include "core/music_signals.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "core/song_analysis.h"
#include "core/song_analysis_service.h"
#include "platform/fourier_magnitudes.h"

namespace democore {

namespace {

// The share of the smoothed spectrum kept per sixtieth of a second. After 33 ms (1.98 sixtieths)
// frame keeps 0.9^1.98 ≈ 0.81 of the old value.
constexpr float kSmoothingPerSixtieth = 0.9f;
// A step larger than this in either direction restarts the smoothed spectrum from the current one.
constexpr int kRestartAfterMs = 1000;
// A pulse of strength 0.8, read 250 ms after its onset, gives 0.8 × 2^-2.5 ≈ 0.14.
constexpr float kOnsetHalfLifeMs = 100.0f;
constexpr float kBassTopHz = 250.0f;
constexpr float kMidTopHz = 4000.0f;

// The result lies in [0, 1) for negative x as well, because floor rounds down: -0.25 gives 0.75.
// Times before the grid's phase therefore still give a valid beat.
float fraction(double x) { return static_cast<float>(x - std::floor(x)); }

// The root of the sum of the squares of the bins in [fromHz, toHz).
float bandLevel(const std::vector<float>& bins, int sampleRate, float fromHz, float toHz) {
    // At 44100 Hz a bin is about 21.5 Hz wide, so the bass band below 250 Hz holds bins 0 to 11.
    const float binHz = static_cast<float>(sampleRate) / MusicSignals::kWindow;
    double sum = 0.0;
    for (std::size_t k = 0; k < bins.size(); ++k) {
        const float hz = static_cast<float>(k) * binHz;
        if (hz >= fromHz && hz < toHz) sum += static_cast<double>(bins[k]) * bins[k];
    }
    return static_cast<float>(std::sqrt(sum));
}

// The last kWindow samples up to `timeMs`, silence before the song's start and after its end.
std::vector<float> windowEndingAt(const SongSamples& song, int timeMs) {
    std::vector<float> window(MusicSignals::kWindow, 0.0f);
    // The end sample is exclusive and is computed in 64 bits, so a large timeMs × rate cannot
    // overflow. At 1000 ms and 44100 Hz the window covers samples 42052 to 44099.
    const long long end = static_cast<long long>(timeMs) * song.sampleRate / 1000;
    const long long start = end - MusicSignals::kWindow;
    const long long size = static_cast<long long>(song.mono.size());
    for (long long i = std::max(0LL, start); i < std::min(end, size); ++i)
        window[static_cast<std::size_t>(i - start)] = song.mono[static_cast<std::size_t>(i)];
    return window;
}

// An empty input returns 0 rather than dividing by zero.
float rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float onsetPulse(const SongAnalysis* analysis, int timeMs) {
    if (analysis == nullptr) return 0.0f;
    // This needs the onsets sorted by time. upper_bound finds the first onset strictly after
    // timeMs, so the one before it is the latest onset at or before timeMs.
    const auto after = std::upper_bound(analysis->onsets.begin(), analysis->onsets.end(), timeMs,
                                        [](int t, const SongOnset& onset) { return t < onset.timeMs; });
    if (after == analysis->onsets.begin()) return 0.0f;
    const SongOnset& last = *std::prev(after);
    return last.strength * std::exp2(-static_cast<float>(timeMs - last.timeMs) / kOnsetHalfLifeMs);
}

// Beats since the grid's phase, fractional; nothing without a steady beat.
std::optional<double> beatPosition(const SongAnalysis* analysis, int timeMs) {
    // When timeMs is before phaseMs the count is negative; fraction still maps it into [0, 1).
    if (analysis == nullptr || analysis->grid.bpm <= 0.0) return std::nullopt;
    return (timeMs - analysis->grid.phaseMs) / analysis->grid.beatMs();
}

}  // namespace

MusicSignals& MusicSignals::instance() {
    static MusicSignals signals;
    return signals;
}

// clear sizes the three spectra to kBins, so values() can be read before the first frame.
MusicSignals::MusicSignals() : spectrum_(std::make_unique<platform::Spectrum>(kWindow)) { clear(); }

MusicSignals::~MusicSignals() = default;

// clear stops and joins any running worker, so worker_ is not joinable when the new thread is
// assigned to it. The lambda owns its own copy of the shared_ptr.
void MusicSignals::load(const std::string& songPath) {
    clear();
    auto decoding = std::make_shared<Decoding>();
    decoding->path = songPath;
    decoding_ = decoding;
    worker_ = std::jthread([decoding](std::stop_token stop) {
        // song and problem are written before the atomic store of done. A reader that sees done as
        // true therefore also sees them.
        decoding->song = decodeSongFile(decoding->path, decoding->problem, stop);
        decoding->done = true;
    });
}

void MusicSignals::waitForSong() {
    // After the join, done is set if load was called; takeDecodedSong then takes the song or logs
    // the problem.
    if (worker_.joinable()) worker_.join();
    takeDecodedSong();
}

void MusicSignals::takeDecodedSong() {
    // It returns at once while decoding is still running, so frame never waits for the worker.
    if (!decoding_ || !decoding_->done) return;
    if (decoding_->song) {
        // Each song gets a new pointer, which is how song() readers can tell that the song has
        // changed.
        song_ = std::make_shared<const SongSamples>(std::move(*decoding_->song));
    } else {
        // song_ stays null, so every measurement works from silence.
        Log::line("music signals: ", decoding_->problem, "; every signal reads 0");
    }
    decoding_.reset();
}

void MusicSignals::clear() {
    // The stop request lets decodeSongFile end early. The join makes sure the worker has finished
    // before its record and the song are dropped.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    decoding_.reset();
    song_.reset();
    values_ = MusicSignalValues{};
    // A default MusicSignalValues has empty vectors, but frame indexes all kBins entries.
    values_.spectrum.assign(kBins, 0.0f);
    values_.smoothed.assign(kBins, 0.0f);
    values_.integrated.assign(kBins, 0.0f);
    // Without a last time, the next frame copies the spectrum into smoothed. frames_ is not reset.
    lastTimeMs_.reset();
}

bool MusicSignals::hasSong() const { return song_ != nullptr; }

void MusicSignals::useSongForTests(SongSamples song) {
    clear();
    song_ = std::make_shared<const SongSamples>(std::move(song));
}

// The analysis may be null; onsetPulse and beatPosition then give 0 or nothing.
const SongAnalysis* MusicSignals::analysis() const { return SongAnalysisService::instance().analysis(); }

std::vector<float> MusicSignals::spectrumAt(int timeMs) const {
    std::vector<float> bins(kBins, 0.0f);
    if (song_) spectrum_->magnitudes(windowEndingAt(*song_, timeMs).data(), 1.0f / kBins, bins);
    return bins;
}

void MusicSignals::measure(int timeMs, MusicSignalValues& into) const {
    into.spectrum = spectrumAt(timeMs);
    into.loudness = song_ ? rms(windowEndingAt(*song_, timeMs)) : 0.0f;
    // Without a song every bin is 0, so any nonzero rate gives bands of 0.
    const int rate = song_ ? song_->sampleRate : 1;
    into.bass = bandLevel(into.spectrum, rate, 0.0f, kBassTopHz);
    into.mid = bandLevel(into.spectrum, rate, kBassTopHz, kMidTopHz);
    // Using the sample rate as the top is above every bin's frequency, so treble takes all bins
    // from 4 kHz upward.
    into.treble = bandLevel(into.spectrum, rate, kMidTopHz, static_cast<float>(rate));
    into.onset = onsetPulse(analysis(), timeMs);
    const std::optional<double> beats = beatPosition(analysis(), timeMs);
    into.beat = beats ? fraction(*beats) : 0.0f;
    // grid.barPhase shifts which beat starts a bar before the beat count is divided into bars.
    into.bar = beats ? fraction((*beats - analysis()->grid.barPhase) / kBeatsPerBar) : 0.0f;
}

void MusicSignals::frame(int timeMs) {
    takeDecodedSong();
    measure(timeMs, values_);
    const int stepMs = lastTimeMs_ ? timeMs - *lastTimeMs_ : 0;
    // This restart path also handles the first frame; integrated is left unchanged on this path.
    if (!lastTimeMs_ || std::abs(stepMs) > kRestartAfterMs) {
        values_.smoothed = values_.spectrum;
    } else if (stepMs > 0) {
        // 0.06 sixtieths per millisecond: a step of 16.67 ms is one sixtieth, so 10 % of the way
        // is moved.
        const float sixtieths = static_cast<float>(stepMs) * 0.06f;
        const float keep = std::pow(kSmoothingPerSixtieth, sixtieths);
        for (int k = 0; k < kBins; ++k) {
            float& smoothed = values_.smoothed[static_cast<std::size_t>(k)];
            smoothed = smoothed * keep + values_.spectrum[static_cast<std::size_t>(k)] * (1.0f - keep);
            // sixtieths / 60 is the step in seconds, so a 50 ms step adds smoothed × 0.05.
            values_.integrated[static_cast<std::size_t>(k)] += smoothed * sixtieths / 60.0f;
        }
    }
    lastTimeMs_ = timeMs;
    ++frames_;
}

const std::vector<std::string>& MusicSignals::names() {
    static const std::vector<std::string> all{"loudness", "onset", "beat", "bar", "bass", "mid", "treble"};
    return all;
}

std::optional<float> MusicSignals::valueAt(std::string_view name, int timeMs) const {
    // An unknown name returns before any measuring is done.
    if (std::find(names().begin(), names().end(), name) == names().end()) return std::nullopt;
    // A parameter read during a frame asks for the frame's time: those values are measured already.
    MusicSignalValues measured;
    // The smoothed and integrated spectra are never needed here, so measuring at another time
    // leaves the frame's state untouched.
    if (lastTimeMs_ != timeMs) measure(timeMs, measured);
    const MusicSignalValues& at = lastTimeMs_ == timeMs ? values_ : measured;
    if (name == "loudness") return at.loudness;
    if (name == "onset") return at.onset;
    if (name == "beat") return at.beat;
    if (name == "bar") return at.bar;
    if (name == "bass") return at.bass;
    if (name == "mid") return at.mid;
    // After the name check, only "treble" can reach this line.
    return at.treble;
}

}  // namespace democore
