// Turns the score into notes and renders them, through the echo and the hall, into the
// finished stereo mix.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp.h"
#include "instruments.h"
#include "score.h"

namespace datatools {

enum class Instrument { Pad, Piano, Bell, Bass, Heartbeat, Lead, Wind, Riser, Boom };

struct ScoredNote {
    Instrument instrument = Instrument::Pad;
    Note note;
    std::uint64_t seed = 0;  // for the noisy voices
};

// Every note of the piece, each ending (release included) before the piece does.
std::vector<ScoredNote> arrangeScore(const Score& score);

// Peak level the mix is normalised to: 1.5 dB below full scale, headroom for the encoder.
constexpr double kPeakTarget = 0.84;

// The whole piece, `score.lengthMs` long, peak-normalised to kPeakTarget.
StereoBuffer renderSong(const Score& score);

}  // namespace datatools
