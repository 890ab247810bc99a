#include "score.h"

#include <cstdio>

namespace datatools {
namespace {

Score buildScore() {
    Score s;
    s.bpm = 60.0;
    s.beatsPerBar = 4;
    s.lengthMs = 215000;

    // Voicings in D minor, kept close so the pad moves smoothly from chord to chord.
    s.chords = {
        {"dm9", {50, 57, 60, 64, 65}, 38, {62, 69, 76, 77, 72}},
        {"bbmaj9", {46, 53, 57, 60, 62}, 34, {58, 65, 72, 74, 69}},
        {"bbmaj7#11", {46, 53, 57, 62, 64}, 34, {58, 65, 69, 76, 74}},
        {"fmaj7/a", {45, 53, 57, 60, 64}, 33, {57, 65, 72, 76, 69}},
        {"c69", {48, 55, 62, 64, 69}, 36, {60, 67, 74, 76, 69}},
        {"gm9", {43, 50, 53, 57, 58}, 31, {55, 62, 69, 70, 65}},
        {"asus4", {45, 52, 57, 62, 64}, 33, {57, 64, 71, 74, 69}},
        {"a", {45, 52, 57, 61, 64}, 33, {57, 64, 69, 73, 76}},
    };

    s.phrases = {
        // 0-3: the theme, over gm9 | bbmaj9 | dm9 | asus4
        {{0.0, 1.5, 69}, {1.5, 0.5, 72}, {2.0, 2.0, 74}},
        {{0.0, 2.0, 77}, {2.0, 1.0, 76}, {3.0, 1.0, 74}},
        {{0.0, 3.0, 76}, {3.0, 1.0, 74}},
        {{0.0, 4.0, 69}},
        // 4-7: its answer, over gm9 | bbmaj9 | dm9 | a
        {{0.0, 1.5, 69}, {1.5, 0.5, 72}, {2.0, 2.0, 74}},
        {{0.0, 1.0, 77}, {1.0, 1.0, 79}, {2.0, 1.0, 77}, {3.0, 1.0, 76}},
        {{0.0, 3.0, 74}, {3.0, 1.0, 72}},
        {{0.0, 2.0, 76}, {2.0, 2.0, 73}},
        // 8-11: the quiet return, over dm9 | bbmaj9 | fmaj7/a | c69
        {{0.0, 3.0, 74}, {3.0, 1.0, 69}},
        {{0.0, 2.0, 74}, {2.0, 2.0, 72}},
        {{0.0, 4.0, 69}},
        {{0.0, 2.0, 72}, {2.0, 2.0, 67}},
        // 12-15: its close
        {{0.0, 3.0, 74}, {3.0, 1.0, 69}},
        {{0.0, 2.0, 77}, {2.0, 2.0, 76}},
        {{0.0, 4.0, 72}},
        {{0.0, 4.0, 74}},
    };

    s.sections = {
        {"intro", 0, 16000, {"dm9", "dm9", "dm9", "dm9"}, 0.0, 0, false, true, 945.0, 0.7, {}},
        {"first snow",
         16000,
         48000,
         {"dm9", "bbmaj9", "fmaj7/a", "c69", "dm9", "bbmaj9", "fmaj7/a", "c69"},
         0.55,
         0,
         false,
         false,
         1755.0,
         0.8,
         {}},
        {"drift",
         48000,
         80000,
         {"gm9", "bbmaj9", "dm9", "asus4", "gm9", "bbmaj9", "dm9", "a"},
         0.65,
         2,
         true,
         false,
         2295.0,
         0.9,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"hush",
         80000,
         104000,
         {"bbmaj7#11", "bbmaj7#11", "fmaj7/a", "fmaj7/a", "gm9", "asus4"},
         0.0,
         0,
         false,
         true,
         1215.0,
         0.85,
         {}},
        {"rising wind",
         104000,
         152000,
         {"dm9", "bbmaj9", "fmaj7/a", "c69", "gm9", "bbmaj9", "dm9", "asus4", "gm9", "bbmaj9", "dm9", "a"},
         0.8,
         1,
         true,
         false,
         3510.0,
         1.0,
         {-1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"thaw",
         152000,
         184000,
         {"dm9", "bbmaj9", "fmaj7/a", "c69", "dm9", "bbmaj9", "fmaj7/a", "c69"},
         0.55,
         4,
         true,
         false,
         2025.0,
         0.85,
         {8, 9, 10, 11, 12, 13, 14, 15}},
        {"farewell", 184000, 200000, {"bbmaj9", "fmaj7/a", "gm9", "asus4"}, 0.4, 0, true, true, 1485.0, 0.8, {}},
        {"credits", 200000, 215000, {"dm9", "dm9", "dm9", "dm9"}, 0.0, 0, false, true, 1080.0, 0.75, {}},
    };

    s.accents = {
        {4000, 0.6},   {8000, 0.8},   {12000, 0.6},  {16000, 1.0},  {32000, 0.6},  {48000, 1.0},
        {64000, 0.6},  {80000, 0.8},  {92000, 0.5},  {104000, 1.0}, {120000, 0.7}, {128000, 0.7},
        {136000, 1.0}, {144000, 0.8}, {152000, 1.0}, {168000, 0.6}, {184000, 0.8}, {200000, 1.0},
    };

    s.wind = {{0, 16000, 1.0}, {78000, 28000, 0.9}, {132000, 22000, 0.7}, {196000, 19000, 1.0}};
    return s;
}

}  // namespace

const Chord* Score::chord(std::string_view name) const {
    for (const Chord& c : chords) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const Score& vantrelleScore() {
    static const Score score = buildScore();
    return score;
}

std::vector<std::string> describeScore(const Score& score, const std::string& songFile) {
    std::vector<std::string> lines;
    char buffer[256];
    lines.push_back("# The soundtrack's timing, for timing the script's events, triggers and beat to the music.");
    lines.push_back("# Written by the music tool from its score (musicgen --score FILE); do not edit by hand.");
    lines.push_back("song " + songFile);
    std::snprintf(buffer, sizeof buffer, "length_ms %d", score.lengthMs);
    lines.push_back(buffer);
    std::snprintf(buffer, sizeof buffer, "bpm %g", score.bpm);
    lines.push_back(buffer);
    std::snprintf(buffer, sizeof buffer, "beats_per_bar %d", score.beatsPerBar);
    lines.push_back(buffer);
    lines.push_back("first_beat_ms 0");
    lines.push_back("");
    lines.push_back("# section start_ms end_ms name");
    for (const Section& section : score.sections) {
        std::snprintf(buffer, sizeof buffer, "section %d %d %.*s", section.startMs, section.endMs,
                      static_cast<int>(section.name.size()), section.name.data());
        lines.push_back(buffer);
    }
    lines.push_back("");
    lines.push_back("# accent time_ms power: a bell chord on the beat; power 0.8 and up also swells into it");
    for (const Accent& accent : score.accents) {
        std::snprintf(buffer, sizeof buffer, "accent %d %.1f", accent.timeMs, accent.power);
        lines.push_back(buffer);
    }
    return lines;
}

}  // namespace datatools
