// The song's spectrum over time as a band of colour behind the timeline strip's waveform: a
// column a pixel, bass at the bottom, treble at the top, brighter and more opaque where louder.
#pragma once

#include <array>

#include "gui/song_timing_drawing.h"
#include "math/color.h"

namespace demogui {

// Bands a third of an octave or so wide, from 40 Hz to 16 kHz.
constexpr int kSpectrumBands = 24;

// Each band's level at a time, 0 (60 dB below full scale or quieter) to 1 (full scale).
std::array<float, kSpectrumBands> spectrumBandsAt(int timeMs);
// The colour a band of that level is drawn in; clear at 0.
Color4 spectrumColour(float level);

// Draws the song's bands over [top, bottom) for the columns 0 to screenWidth; nothing before the
// song is decoded. Columns are remembered by time, so a scrolling strip computes only its new ones.
void drawSpectrum(const SongTimeAxis& axis, int top, int bottom, int screenWidth);

}  // namespace demogui
