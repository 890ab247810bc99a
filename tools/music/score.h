// The score of the soundtrack: its tempo, sections, accents, harmony and melody. The timing here
// is what the production's script is timed against (see score.txt beside this file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datatools {

struct Section {
    std::string_view name;
    int startMs = 0;
    int endMs = 0;
    // One chord name per 4/4 bar; a chord repeated over bars is held.
    std::vector<std::string_view> chords;
    // Which layers play and how they sound.
    double pulse = 0.0;      // electric piano arpeggio level, 0 = silent
    int heartbeatEvery = 0;  // beats between heartbeats, 0 = none
    bool bass = false;
    bool shimmer = false;  // scattered high bells
    double padCutoffHz = 1000.0;
    double padLevel = 1.0;
    // Melody: the index of a phrase in Score::phrases per bar, -1 for none.
    std::vector<int> melody;
};

struct Accent {
    int timeMs = 0;
    double power = 1.0;  // 0..1; strong ones (>= 0.8) get a boom and a rising swell before them
};

struct Chord {
    std::string_view name;
    std::vector<int> pad;       // MIDI notes of the held voicing
    int bass = 0;               // MIDI root for the bass
    std::vector<int> arpeggio;  // five notes the pulse walks through
};

// One bar of melody: (beat, length in beats, MIDI note) triples.
struct MelodyNote {
    double beat = 0.0;
    double beats = 1.0;
    int note = 0;
};

struct WindGust {
    int startMs = 0;
    int lengthMs = 0;
    double level = 1.0;
};

struct Score {
    double bpm = 0.0;
    int beatsPerBar = 0;
    int lengthMs = 0;
    std::vector<Section> sections;
    std::vector<Accent> accents;
    std::vector<Chord> chords;
    std::vector<std::vector<MelodyNote>> phrases;
    std::vector<WindGust> wind;

    double beatSeconds() const { return 60.0 / bpm; }
    double barSeconds() const { return beatSeconds() * beatsPerBar; }
    const Chord* chord(std::string_view name) const;
};

const Score& vantrelleScore();

// The timing a script author needs, as lines of text (score.txt).
std::vector<std::string> describeScore(const Score& score, const std::string& songFile);

}  // namespace datatools
