// What the music does at the demo time, for shaders and parameters to follow: its spectrum (with
// a smoothed and an ever-growing integrated form), its loudness, a pulse at each onset, and where
// the time stands in its beat and its bar. Read from the song decoded whole rather than from the
// sound device, so stepped runs, exports and the check see the same values every time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/song_samples.h"

namespace platform {
class Spectrum;
}

namespace democore {

struct SongAnalysis;

struct MusicSignalValues {
    // Bin k of kBins covers k × rate / kWindow Hz, bass first: |X_k| / kBins of the last kWindow
    // samples, unwindowed, so a full-scale sine reads about 1 in its bin.
    std::vector<float> spectrum;
    // Each frame moves 10 % of the way to the spectrum (at 60 frames a second; slower frames move
    // further), so peaks fall slowly.
    std::vector<float> smoothed;
    // The smoothed spectrum summed over the seconds played: grows for ever.
    std::vector<float> integrated;
    float loudness = 0.0f;  // RMS of the last kWindow samples: 0 silent, 0.71 a full-scale sine
    float onset = 0.0f;     // the last onset's strength (0..1), falling by half every 100 ms
    float beat = 0.0f;      // 0 on a beat, towards 1 just before the next
    float bar = 0.0f;       // the same over a bar of four beats
    float bass = 0.0f;      // the spectrum's level below 250 Hz, 250 Hz to 4 kHz, above 4 kHz:
    float mid = 0.0f;       // the root of the sum of the bins' squares, so a full-scale sine
    float treble = 0.0f;    // in the band reads about 1
};

class MusicSignals {
public:
    static constexpr int kWindow = 2048;
    static constexpr int kBins = kWindow / 2;

    static MusicSignals& instance();
    ~MusicSignals();

    // Decodes the song on a worker; until it is done every signal reads 0. Drops any song before.
    void load(const std::string& songPath);
    // Waits for the decoding started by load: runs that must repeat frame for frame.
    void waitForSong();
    // Forgets the song and every value.
    void clear();
    bool hasSong() const;
    // The decoded song; null before it is there. Another pointer means another song.
    const SongSamples* song() const { return song_.get(); }

    // Once a frame: the values at demo time `timeMs`, the smoothed ones moved on from the last
    // frame's (a jump of more than a second starts them again from the spectrum).
    void frame(int timeMs);
    const MusicSignalValues& values() const { return values_; }
    // Counts the calls of frame(), so a reader knows when the values changed.
    std::uint64_t frameCount() const { return frames_; }

    // A signal without history by name ("loudness", "onset", "beat", "bar", "bass", "mid",
    // "treble") at any time, for a parameter to follow; nothing for another name.
    std::optional<float> valueAt(std::string_view name, int timeMs) const;
    static const std::vector<std::string>& names();

    // The spectrum of the song at a time, on its own: for tests and the timeline strip.
    std::vector<float> spectrumAt(int timeMs) const;

    // Tests hand the signals a song of their own.
    void useSongForTests(SongSamples song);

private:
    MusicSignals();
    void takeDecodedSong();
    void measure(int timeMs, MusicSignalValues& into) const;
    const SongAnalysis* analysis() const;

    struct Decoding {
        std::optional<SongSamples> song;
        std::string problem;
        std::string path;
        std::atomic<bool> done{false};
    };

    std::shared_ptr<Decoding> decoding_;
    std::jthread worker_;
    std::shared_ptr<const SongSamples> song_;
    std::unique_ptr<platform::Spectrum> spectrum_;
    MusicSignalValues values_;
    std::optional<int> lastTimeMs_;
    std::uint64_t frames_ = 0;
};

}  // namespace democore
