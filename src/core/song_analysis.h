// What the engine knows of a song's timing once it has listened to it: its beat grid, its onsets
// with their strength, and its loudness envelope for drawing a waveform. Made by decoding the song
// and running aubio's onset detection over it; the tempo comes from the onsets (see beat_grid.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/beat_grid.h"

namespace democore {

struct SongOnset {
    int timeMs = 0;
    float strength = 0.0f;  // 0..1: 1 for the song's strong onsets, less for quieter ones
    bool operator==(const SongOnset&) const = default;
};

struct SongAnalysis {
    int lengthMs = 0;
    BeatGrid grid;  // not found: no beat lines, no snapping
    std::vector<SongOnset> onsets;
    int envelopeStepMs = 50;
    std::vector<float> envelope;  // RMS of the mono mix over each step, full scale 1

    // Filled by placeBeats() from the grid and the length.
    std::vector<int> beats;  // every beat from the song's start to its end
    int firstBarBeat = 0;    // index in beats of the first beat that opens a bar

    // Lays the beats out on the song: the first at or after the start (one a few ms early counts
    // as the start), the last at or before the end.
    void placeBeats();
    bool opensBar(std::size_t beatIndex) const;
    // The beat nearest to t, or t itself when there are no beats.
    int nearestBeat(int t) const;
    // The largest envelope value over [fromMs, toMs), 0 outside the song.
    float envelopeMax(int fromMs, int toMs) const;
};

struct SongAnalysisResult {
    std::optional<SongAnalysis> analysis;
    std::string problem;  // why there is none, for the log and the command line
};

// Decodes the song and analyses it. A stop request ends the work early with no analysis.
SongAnalysisResult analyseSong(std::vector<std::uint8_t> bytes, const std::string& path,
                               const std::stop_token& stop = {});
SongAnalysisResult analyseSongFile(const std::string& path, const std::stop_token& stop = {});

}  // namespace democore
