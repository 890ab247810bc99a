// The voices of the soundtrack. Each renders one note, from its first sample to the end of its
// release, as a stereo buffer that the arrangement mixes in at the note's start.
#pragma once

#include <cstdint>
#include <functional>

#include "dsp.h"
#include "wavetable.h"

namespace datatools {

struct Note {
    double start = 0.0;   // seconds into the piece
    double length = 0.0;  // seconds until the release begins
    double pitch = 60.0;  // MIDI note number; fractions detune
    double velocity = 1.0;
    double pan = 0.0;  // -1 left … 1 right
};

// Three detuned soft sawtooths through a low-pass filter that follows `cutoffAt` (Hz at a time
// in seconds into the piece) and breathes slowly around it.
StereoBuffer renderPad(const Note& note, const std::function<double(double)>& cutoffAt, const Wavetable& wave);
// Two-operator FM electric piano: the pulse of the piece.
StereoBuffer renderPiano(const Note& note);
// Inharmonic FM bell with a long ring.
StereoBuffer renderBell(const Note& note);
// Round sine bass with a touch of second and third harmonic.
StereoBuffer renderBass(const Note& note);
// A soft low thump whose pitch falls, like a heartbeat.
StereoBuffer renderHeartbeat(const Note& note);
// Breathy flute-like lead with delayed vibrato.
StereoBuffer renderLead(const Note& note, std::uint64_t seed);
// Band-passed noise whose band wanders: winter wind.
StereoBuffer renderWind(const Note& note, std::uint64_t seed);
// Noise that swells and brightens into an accent, ending just after the note's length.
StereoBuffer renderRiser(const Note& note, std::uint64_t seed);
// A deep swell under an accent.
StereoBuffer renderBoom(const Note& note);

}  // namespace datatools
