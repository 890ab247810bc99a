/*
 * Draws the song analysis beneath a window's own content through a SongTimeAxis, so each caller
 * supplies its own time-to-pixel mapping in both directions, and the drawing only reads the
 * analysis. shownSong fetches the current analysis from the analysis service. snapToBeat uses that
 * analysis to snap a time and leaves the time unchanged when there is none.
 */
#include "gui/song_timing_drawing.h"

#include <algorithm>
#include <cmath>

#include "core/song_analysis_service.h"
#include "gui/gui_draw.h"

namespace demogui {

const Color4 kBeatLineColour{0.55f, 0.75f, 0.62f, 1.0f};
const Color4 kBarLineColour{0.1f, 0.5f, 0.28f, 1.0f};
const Color4 kEnvelopeColour{0.8f, 0.85f, 0.94f, 1.0f};

void drawBeatLines(const democore::SongAnalysis& song, const SongTimeAxis& axis, int top, int bottom,
                   int screenWidth) {
    // The times at both screen edges; the min and max below let the beats be found even when the
    // axis gives the edges in either order.
    const int from = axis.toTime(0), to = axis.toTime(screenWidth + 1);
    // lower_bound relies on the beats being sorted by time, and jumps straight to the first beat
    // at or after the earlier edge.
    const auto first = std::lower_bound(song.beats.begin(), song.beats.end(), std::min(from, to));
    for (auto beat = first; beat != song.beats.end() && *beat <= std::max(from, to); ++beat) {
        const int x = axis.toX(*beat);
        if (x < 0 || x > screenWidth) continue;
        const bool bar = song.opensBar(static_cast<std::size_t>(beat - song.beats.begin()));
        drawLine(x, top, x, bottom, bar ? kBarLineColour : kBeatLineColour);
    }
}

void drawEnvelope(const democore::SongAnalysis& song, const SongTimeAxis& axis, int middleY, int halfHeight,
                  int screenWidth) {
    float loudest = 0.0f;
    for (float v : song.envelope) loudest = std::max(loudest, v);
    // A silent or empty envelope draws nothing, and the division below never sees zero.
    if (loudest <= 0.0f) return;
    for (int x = 0; x < screenWidth; ++x) {
        const int from = axis.toTime(x), to = axis.toTime(x + 1);
        if (to <= 0 || from >= song.lengthMs) continue;
        // A column narrower than a millisecond still asks for a span of at least one, so
        // envelopeMax never gets an empty range.
        const float level = song.envelopeMax(from, std::max(to, from + 1)) / loudest;
        const int reach = static_cast<int>(std::lround(level * static_cast<float>(halfHeight)));
        if (reach > 0) fillRect(x, middleY - reach, 1, 2 * reach, kEnvelopeColour);
    }
}

const democore::SongAnalysis* shownSong() { return democore::SongAnalysisService::instance().analysis(); }

int snapToBeat(int t) {
    const democore::SongAnalysis* song = shownSong();
    return song != nullptr ? song->nearestBeat(t) : t;
}

}  // namespace demogui
