// The song's timing drawn beneath a window's own boxes and lines: its loudness envelope as a band
// along the window, and a line at every beat, each bar's first beat stronger.
#pragma once

#include <functional>

#include "core/song_analysis.h"
#include "math/color.h"

namespace demogui {

// How a window lays time out across the screen.
struct SongTimeAxis {
    std::function<int(int timeMs)> toX;
    std::function<int(int x)> toTime;  // the time at a column's left edge
};

// The beats whose x lies on the screen (0 to screenWidth), from top to bottom.
void drawBeatLines(const democore::SongAnalysis& song, const SongTimeAxis& axis, int top, int bottom,
                   int screenWidth);
// One column a pixel: the loudest envelope value of the time the column covers, as a band centred
// on middleY reaching halfHeight at full scale.
void drawEnvelope(const democore::SongAnalysis& song, const SongTimeAxis& axis, int middleY, int halfHeight,
                  int screenWidth);

// The analysis shown, or null while there is none (not ready, or no song).
const democore::SongAnalysis* shownSong();

// The beat nearest to t when the analysis has beats; t otherwise. For snapping with Shift.
int snapToBeat(int t);

extern const Color4 kBeatLineColour;
extern const Color4 kBarLineColour;
extern const Color4 kEnvelopeColour;

}  // namespace demogui
