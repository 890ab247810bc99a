// The shared effects of the mix: a stereo ping-pong echo and a long hall reverb.
#pragma once

#include "dsp.h"

namespace datatools {

// Echo that alternates between the channels, darkening with every repeat.
void pingPongEcho(const StereoBuffer& input, double delaySeconds, double feedback, double toneHz, StereoBuffer& output);

// Feedback-delay-network reverb: input diffusion, then 16 delay lines mixed through a Hadamard
// matrix, each damped so that the tail decays by 60 dB in `decaySeconds`.
void hallReverb(const StereoBuffer& input, double decaySeconds, double dampingHz, StereoBuffer& output);

}  // namespace datatools
