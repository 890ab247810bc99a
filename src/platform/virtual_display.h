// Runs the program on a virtual X server when there is no display, as scripts/play.sh does, for
// runs that need a GL context but show nobody anything (the production check).
#pragma once

#include <string>
#include <vector>

namespace platform {

// True when neither an X nor a Wayland display is named in the environment.
bool noDisplay();

// Replaces this process by the same program with the same arguments under xvfb-run, with SDL's
// silent audio driver. Returns only when that is impossible, with the reason.
std::string restartOnVirtualDisplay(const std::vector<std::string>& argv);

// The silent audio driver for a run that plays nothing, unless the user chose another.
void preferSilentAudio();

}  // namespace platform
