// Video export of a stepped run: what the options mean, the frame times, the output's names.
// The recorder (frame_recorder.h) does the rendering side.
#pragma once

#include <string>

#include "core/export_options.h"

namespace democore {

// Demo time of frame k in a run at fps frames a second from startMs: exact, never drifting.
int frameTimeMs(int startMs, long long frame, int fps);

// Rate of the sound mixed while an interactive production is exported: the songs' own, so the
// mixer plays them without resampling.
constexpr int kLiveSoundRate = 44100;
constexpr int kLiveSoundChannels = 2;

// Sound frames at `rate` that belong to the video frames before frame k: frame k's sound starts
// exactly at its picture's time, and the counts never drift.
long long soundFramesBefore(long long frame, int fps, int rate);

// The export's file as the user can find it from where they started: a relative path given
// with -C DIR lies inside DIR.
std::string exportPathShown(const LaunchOptions& options);

// Frames from startMs whose times fall before endMs, at most frameLimit (0: no limit).
int framesBefore(int startMs, int endMs, int fps, int frameLimit);

// A hidden name beside the final file, so an existing file of that name stays as it is until
// the new one is complete.
std::string temporaryExportPath(const std::string& path, int processId);

// Before anything loads: the encoder is installed and the folder can take the file (tried with
// the temporary name). The message for the user (naming the file as shownPath, or as path when
// that is empty), or empty.
std::string exportTargetProblem(const std::string& path, const std::string& temporaryPath,
                                const std::string& shownPath = {});

// "export: 120/600 frames, 45.3 fps, 0:11 left"; "export: 120 frames, 45.3 fps" without a total.
std::string progressText(int done, int total, double framesPerSecond);

}  // namespace democore
