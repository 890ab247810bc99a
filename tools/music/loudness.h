// Every song the music tool makes plays at one loudness, measured by the EBU R128 method, so that
// switching songs (the poem disk's letter keys) never jumps in level, and keeps its true peak
// below full scale once encoded.
#pragma once

#include <string>

#include "dsp.h"

namespace datatools {

// The integrated loudness every song is brought to. All of them reach it by turning down, so
// none needs a limiter: the quietest (Alvesund's Low Tide) sits at -19.4 LUFS at its peak level.
constexpr double kLoudnessTargetLufs = -20.0;
// How far a song may miss the target.
constexpr double kLoudnessToleranceLu = 1.0;
// The encoded file's true peak stays at or below this.
constexpr double kTruePeakCeilingDbfs = -1.0;

struct SongLevel {
    bool valid = false;
    double lufs = 0.0;
    double truePeakDbfs = 0.0;
};

SongLevel measureSongLevel(const StereoBuffer& mix);

// The gain in dB that brings a song of this level to `targetLufs` without its true peak passing
// `peakCeilingDbfs`: the target's gain, or less when the peak would not allow it.
double gainToTarget(const SongLevel& level, double targetLufs, double peakCeilingDbfs);

void applyGain(StereoBuffer& mix, double gainDb);

// The whole of an audio file as a stereo mix (mono is doubled); empty when it cannot be read.
StereoBuffer readSong(const std::string& path);

}  // namespace datatools
