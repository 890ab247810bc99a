// Video export of a stepped run: what the options mean, the frame times, the output's names.
// The recorder (frame_recorder.h) does the rendering side.
#pragma once

#include <string>

#include "core/export_options.h"

namespace democore {

// Demo time of frame k in a run at fps frames a second from startMs: exact, never drifting.
int frameTimeMs(int startMs, long long frame, int fps);

// Frames from startMs whose times fall before endMs, at most frameLimit (0: no limit).
int framesBefore(int startMs, int endMs, int fps, int frameLimit);

// A hidden name beside the final file, so an existing file of that name stays as it is until
// the new one is complete.
std::string temporaryExportPath(const std::string& path, int processId);

// Before anything loads: the encoder is installed and the folder can take the file (tried with
// the temporary name). The message for the user, or empty.
std::string exportTargetProblem(const std::string& path, const std::string& temporaryPath);

// "export: 120/600 frames, 45.3 fps, 0:11 left".
std::string progressText(int done, int total, double framesPerSecond);

}  // namespace democore
