// The script text an author pastes to time a production to its song: a "bpm" block of the song's
// tempo and first beat, a "trigger" block of its onsets, and comment lines with the song's length
// and its loudest moments.
#pragma once

#include <string>
#include <vector>

#include "core/song_analysis.h"

namespace democore {

struct LoudMoment {
    int timeMs = 0;      // start of the loudest second
    double dbfs = 0.0;   // its RMS level, dB against full scale
};

// The loudest one-second stretches of the song, loudest first, at least `apartMs` from each other.
std::vector<LoudMoment> loudestMoments(const SongAnalysis& analysis, std::size_t count = 3, int apartMs = 10000);

// The blocks are named "song" (bpm) and "onsets" (trigger); `songPath` is named in a comment.
std::string beatsScriptFragment(const SongAnalysis& analysis, const std::string& songPath);

// The longest a trigger of an onset lasts: until the next onset, but no longer than this.
constexpr int kLongestOnsetTriggerMs = 500;

}  // namespace democore
