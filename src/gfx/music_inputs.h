// The music's signals as every shader of the production may read them: float uniforms and the
// three spectrum textures, found by name when a program is built and set each time it is bound.
#pragma once

#include <GL/glew.h>

#include <vector>

namespace democore {

// In this order: the signals of core/music_signals.h, then the spectra (sampler1D, one bin a
// texel, bass at 0 and treble towards 1).
inline constexpr const char* kMusicInputNames[] = {
    "musicLoudness", "musicOnset", "musicBeat", "musicBar", "musicBass", "musicMid", "musicTreble",
    "texFFT", "texFFTSmoothed", "texFFTIntegrated"};

// The spectra sit on the last three of the sixteen texture units every GL 4 driver has, out of
// the way of a pass's own pictures.
constexpr int kFirstSpectrumUnit = 13;

// Sets what the program in use reads: locations in the order of kMusicInputNames, -1 skipped.
// The spectrum textures are brought up to date first when the signals moved on since.
void setMusicInputs(const std::vector<GLint>& locations);

}  // namespace democore
