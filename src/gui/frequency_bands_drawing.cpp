/*
 * Turns the song's spectrum into 24 band levels and paints them as one-pixel columns.
 * spectrumBandsAt maps log-spaced band edges onto the spectrum bins from MusicSignals and turns
 * each band's loudest bin into a level from 0 to 1 on a 60 dB scale. drawSpectrum gets each
 * column's levels from a function-static ColumnCache, which stores them by 50 ms slot and drops
 * them all when the song pointer changes.
 */
#include "gui/frequency_bands_drawing.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/music_signals.h"
#include "gui/gui_draw.h"

namespace demogui {

namespace {

constexpr float kLowestHz = 40.0f;
constexpr float kHighestHz = 16000.0f;
constexpr float kQuietestDb = -60.0f;
// Columns are remembered on this grid of times: finer than a column of the strip, and the same
// from one frame to the next while the strip scrolls.
constexpr int kCacheStepMs = 50;

float bandEdgeHz(int band) {
    // The edges grow geometrically: band 0 starts at 40 Hz, the edge of band 24 is 16000 Hz, and
    // each band spans a frequency ratio of 400^(1/24), about 1.28.
    return kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<float>(band) / kSpectrumBands);
}

class ColumnCache {
public:
    const std::array<float, kSpectrumBands>& at(int timeMs) {
        const democore::SongSamples* song = democore::MusicSignals::instance().song();
        if (song != song_) {
            columns_.clear();
            song_ = song;
        }
        // Floor division keeps negative times in their own slots: -10 ms gives key -1 and 10 ms
        // gives 0. The column is computed at the slot's start, so times from 100 to 149 all show
        // the levels at 100.
        const int key = static_cast<int>(std::floor(static_cast<double>(timeMs) / kCacheStepMs));
        const auto found = columns_.find(key);
        if (found != columns_.end()) return found->second;
        return columns_.emplace(key, spectrumBandsAt(key * kCacheStepMs)).first->second;
    }

private:
    const democore::SongSamples* song_ = nullptr;
    std::unordered_map<int, std::array<float, kSpectrumBands>> columns_;
};

}  // namespace

std::array<float, kSpectrumBands> spectrumBandsAt(int timeMs) {
    std::array<float, kSpectrumBands> levels{};
    const democore::MusicSignals& signals = democore::MusicSignals::instance();
    if (signals.song() == nullptr) return levels;
    const std::vector<float> bins = signals.spectrumAt(timeMs);
    // The width of one bin in Hz; for example, a sample rate of 44100 and a window of 2048 give
    // about 21.5 Hz.
    const float binHz = static_cast<float>(signals.song()->sampleRate) / democore::MusicSignals::kWindow;
    for (int band = 0; band < kSpectrumBands; ++band) {
        // At least the bin nearest the band's lower edge, where bands are narrower than a bin.
        const auto first = static_cast<std::size_t>(std::lround(bandEdgeHz(band) / binHz));
        const auto end = std::max(first + 1, static_cast<std::size_t>(std::lround(bandEdgeHz(band + 1) / binHz)));
        float loudest = 0.0f;
        // The k < bins.size() test drops bands whose bins lie past the spectrum's end, and such
        // bands stay at level 0.
        for (std::size_t k = first; k < end && k < bins.size(); ++k) loudest = std::max(loudest, bins[k]);
        const float db = loudest > 0.0f ? 20.0f * std::log10(loudest) : kQuietestDb;
        // Decibels map linearly: 0 dB gives 1, -30 dB gives 0.5, and -60 dB or a silent band gives
        // 0; the clamp bounds anything outside that range.
        levels[static_cast<std::size_t>(band)] = std::clamp(1.0f - db / kQuietestDb, 0.0f, 1.0f);
    }
    return levels;
}

Color4 spectrumColour(float level) { return Color4(1.0f, 0.35f + 0.55f * level, 0.1f, 0.75f * level); }

void drawSpectrum(const SongTimeAxis& axis, int top, int bottom, int screenWidth) {
    if (democore::MusicSignals::instance().song() == nullptr || bottom <= top) return;
    static ColumnCache cache;
    const float bandHeight = static_cast<float>(bottom - top) / kSpectrumBands;
    for (int x = 0; x < screenWidth; ++x) {
        const int t = axis.toTime(x);
        // Columns before time zero stay blank.
        if (t < 0) continue;
        const std::array<float, kSpectrumBands>& levels = cache.at(t);
        for (int band = 0; band < kSpectrumBands; ++band) {
            const float level = levels[static_cast<std::size_t>(band)];
            if (level <= 0.0f) continue;
            // Band 0 sits at the bottom. y1 is the band's upper edge and y2 its lower edge, both
            // rounded, so neighbouring bands share an edge without gaps.
            const int y1 = bottom - static_cast<int>(std::lround(bandHeight * static_cast<float>(band + 1)));
            const int y2 = bottom - static_cast<int>(std::lround(bandHeight * static_cast<float>(band)));
            fillRect(x, y1, 1, y2 - y1, spectrumColour(level));
        }
    }
}

}  // namespace demogui
