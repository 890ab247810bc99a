/*
 * Defines four scores, one per song, from chord shapes, melodic phrases and sections that are
 * lists of chord names. Each builder sets tempo and beats per bar and names its chords, then
 * appends sections in order with addSection, which chains their start and end times and keeps the
 * score's length at the end of the last section. Accent and wind lists are then set on that same
 * timeline. alvesundSongs pairs each score with its output file name.
 */
#include "alvesund_scores.h"

namespace datatools {
namespace {

// Chord shapes as intervals above the root: five pad voices, the lowest first.
using Shape = std::vector<int>;
// Semitones above the root; 16 is a major third an octave up, so kMaj9 on E 52 voices E, B, D#,
// F#, G#.
const Shape kMaj9 = {0, 7, 11, 14, 16};
const Shape kAdd9 = {0, 7, 12, 14, 16};
// Minor shapes take 15, the minor third an octave up, in place of 16.
const Shape kMin9 = {0, 7, 10, 14, 15};
const Shape kMin7 = {0, 7, 10, 12, 15};
const Shape kSus2 = {0, 7, 12, 14, 19};
const Shape kSus4 = {0, 5, 7, 12, 17};
const Shape kSixNine = {0, 7, 9, 14, 16};

// A chord on a root (MIDI, the pad's lowest voice): the bass an octave below, the arpeggio an
// octave above walking through the same tones.
Chord chord(std::string_view name, int root, const Shape& shape) {
    Chord c{name, {}, root - 12, {}};
    for (int interval : shape) c.pad.push_back(root + interval);
    // Visits shape entries 0, 1, 3, 4, 2, so every shape needs at least five; for e (52, kAdd9)
    // the arpeggio is 64, 71, 78, 80, 76.
    for (int k : {0, 1, 3, 4, 2}) c.arpeggio.push_back(root + 12 + shape[static_cast<std::size_t>(k)]);
    return c;
}

// Sections follow one another; each lasts as many bars as it has chords.
void addSection(Score& s, Section section) {
    // Starts where the previous section ended, or at 0 for the first, so sections must be added in
    // playing order.
    section.startMs = s.sections.empty() ? 0 : s.sections.back().endMs;
    // The bar is rounded to whole milliseconds once and then multiplied, so every section spans an
    // exact number of these rounded bars.
    const int barMs = static_cast<int>(s.barSeconds() * 1000.0 + 0.5);
    section.endMs = section.startMs + barMs * static_cast<int>(section.chords.size());
    s.sections.push_back(std::move(section));
    s.lengthMs = s.sections.back().endMs;
}

// E major, 75 bpm: warm and calm, a harbour at evening.
Score harbourLight() {
    Score s;
    s.bpm = 75.0;
    s.beatsPerBar = 4;
    s.chords = {chord("e", 52, kAdd9), chord("a", 45, kMaj9), chord("c#m", 49, kMin7), chord("b", 47, kSus4)};
    s.phrases = {
        {{0.0, 2.0, 71}, {2.0, 1.0, 73}, {3.0, 1.0, 75}},
        {{0.0, 3.0, 76}, {3.0, 1.0, 73}},
        {{0.0, 2.0, 73}, {2.0, 2.0, 68}},
        {{0.0, 4.0, 71}},
    };
    addSection(s, {"mooring", 0, 0, {"e", "e", "a", "a"}, 0.0, 0, false, true, 1100.0, 0.8, {}});
    // The final list, where not empty, has one entry per chord: eight against eight here and in
    // the next section.
    addSection(s, {"lamps", 0, 0, {"e", "a", "c#m", "b", "e", "a", "c#m", "b"}, 0.45, 0, true, false, 1700.0, 0.85,
                   {0, 1, 2, 3, 0, 1, 2, 3}});
    addSection(s, {"evening", 0, 0, {"a", "b", "c#m", "a", "e", "a", "b", "b"}, 0.55, 0, true, true, 2100.0, 0.9,
                   {-1, -1, 0, 1, 2, 3, -1, -1}});
    addSection(s, {"still water", 0, 0, {"e", "a", "e", "e"}, 0.2, 0, false, true, 1000.0, 0.75, {}});
    // A four-beat bar at 75 bpm is 3200 ms, so these accents fall on bars 4, 12, 16 and 20; bars
    // 4, 12 and 20 are where sections end.
    s.accents = {{12800, 0.8}, {38400, 0.6}, {51200, 0.9}, {64000, 0.5}};
    s.wind = {{0, 9000, 0.5}, {62000, 14000, 0.6}};
    return s;
}

// A minor, 50 bpm: slow and dark, the water drawing back.
Score lowTide() {
    Score s;
    s.bpm = 50.0;
    s.beatsPerBar = 4;
    s.chords = {chord("am9", 45, kMin9), chord("fmaj9", 41, kMaj9), chord("dm7", 50, kMin7),
                chord("esus4", 52, kSus4)};
    s.phrases = {
        {{0.0, 3.0, 69}, {3.0, 1.0, 67}},
        {{0.0, 2.0, 65}, {2.0, 2.0, 64}},
        {{0.0, 4.0, 62}},
        {{0.0, 2.0, 64}, {2.0, 2.0, 69}},
    };
    addSection(s, {"ebb", 0, 0, {"am9", "am9", "fmaj9", "fmaj9"}, 0.0, 0, false, false, 800.0, 0.9, {}});
    addSection(s, {"mudflats", 0, 0, {"am9", "fmaj9", "dm7", "esus4", "am9", "fmaj9", "dm7", "esus4"}, 0.0, 4, true,
                   false, 1300.0, 0.9, {-1, -1, -1, -1, 0, 1, 2, 3}});
    addSection(s, {"slack water", 0, 0, {"dm7", "esus4", "am9", "am9"}, 0.0, 0, true, true, 900.0, 0.8, {}});
    addSection(s, {"return", 0, 0, {"am9", "am9"}, 0.0, 0, false, false, 700.0, 0.7, {}});
    // At 50 bpm a bar is 4800 ms, which puts these accents on bars 4, 12 and 16, each the end of a
    // section.
    s.accents = {{19200, 0.9}, {57600, 0.6}, {76800, 0.8}};
    s.wind = {{0, 20000, 0.9}, {55000, 20000, 1.0}};
    return s;
}

// G major, 100 bpm: bright and quick, gulls over the sound.
Score gullRun() {
    Score s;
    s.bpm = 100.0;
    s.beatsPerBar = 4;
    s.chords = {chord("g", 43, kSixNine), chord("c", 48, kMaj9), chord("em", 52, kMin7), chord("d", 50, kSus2)};
    s.phrases = {
        {{0.0, 1.0, 74}, {1.0, 1.0, 76}, {2.0, 1.0, 79}, {3.0, 1.0, 76}},
        {{0.0, 1.5, 76}, {1.5, 0.5, 74}, {2.0, 2.0, 72}},
        {{0.0, 1.0, 71}, {1.0, 1.0, 74}, {2.0, 2.0, 76}},
        {{0.0, 2.0, 74}, {2.0, 1.0, 72}, {3.0, 1.0, 71}},
    };
    addSection(s, {"take-off", 0, 0, {"g", "c", "g", "d"}, 0.5, 0, false, true, 2200.0, 0.7, {}});
    // Twelve chords make this the longest section: 12 bars, against 4, 8 and 4 around it.
    addSection(s, {"over the sound", 0, 0, {"g", "c", "em", "d", "g", "c", "em", "d", "c", "d", "g", "g"}, 0.7, 2,
                   true, false, 3000.0, 0.8, {0, 1, 2, 3, 0, 1, 2, 3, -1, -1, -1, -1}});
    addSection(s, {"crosswind", 0, 0, {"em", "c", "g", "d", "em", "c", "d", "d"}, 0.8, 1, true, true, 3400.0, 0.85,
                   {2, 1, 0, 3, 2, 1, 0, 3}});
    addSection(s, {"landing", 0, 0, {"c", "d", "g", "g"}, 0.4, 0, true, true, 2000.0, 0.75, {}});
    s.accents = {{9600, 0.9}, {38400, 0.7}, {48000, 1.0}, {67200, 0.6}, {76800, 0.9}};
    s.wind = {{46000, 6000, 0.6}};
    return s;
}

// C minor, 96 bpm: tense and driven, a watch through the night.
Score nightwatch() {
    Score s;
    s.bpm = 96.0;
    s.beatsPerBar = 4;
    s.chords = {chord("cm9", 48, kMin9), chord("abmaj9", 44, kMaj9), chord("fm7", 41, kMin7),
                chord("gsus4", 43, kSus4)};
    s.phrases = {
        {{0.0, 2.0, 72}, {2.0, 1.0, 75}, {3.0, 1.0, 74}},
        {{0.0, 3.0, 72}, {3.0, 1.0, 67}},
        {{0.0, 2.0, 68}, {2.0, 2.0, 72}},
        {{0.0, 4.0, 74}},
    };
    addSection(s, {"first hour", 0, 0, {"cm9", "cm9", "abmaj9", "gsus4"}, 0.0, 1, false, false, 900.0, 0.8, {}});
    addSection(s, {"lantern", 0, 0, {"cm9", "abmaj9", "fm7", "gsus4", "cm9", "abmaj9", "fm7", "gsus4"}, 0.6, 1, true,
                   false, 1900.0, 0.85, {0, 1, 2, 3, 0, 1, 2, 3}});
    addSection(s, {"storm", 0, 0, {"fm7", "gsus4", "cm9", "abmaj9", "fm7", "gsus4", "cm9", "cm9"}, 0.85, 1, true,
                   true, 3000.0, 1.0, {-1, -1, 0, 1, -1, -1, 2, 3}});
    addSection(s, {"grey dawn", 0, 0, {"abmaj9", "gsus4", "fm7", "gsus4", "abmaj9", "gsus4", "cm9", "cm9"}, 0.3, 0, true, true, 1200.0, 0.8, {}});
    // At 96 bpm a bar is exactly 2500 ms, so these accents sit on bars 4, 12, 20 and 24.
    s.accents = {{10000, 0.8}, {30000, 0.6}, {50000, 1.0}, {60000, 0.7}};
    s.wind = {{40000, 20000, 0.9}};
    return s;
}

}  // namespace

const std::vector<ScoredSong>& alvesundSongs() {
    // A function-local static: the four scores are built on the first call only, and every call
    // returns the same vector.
    static const std::vector<ScoredSong> songs = {
        {"harbour_light.ogg", harbourLight()},
        {"low_tide.ogg", lowTide()},
        {"gull_run.ogg", gullRun()},
        {"nightwatch.ogg", nightwatch()},
    };
    return songs;
}

}  // namespace datatools
