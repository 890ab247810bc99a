/*
 * Tells from the environment whether any display is named and, when none is, replaces the process
 * with the same program under xvfb-run. A marker variable tells the restarted process that it is
 * already the restarted one.
 */
#include "platform/virtual_display.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/child_process.h"

namespace platform {
namespace {

// The screen play.sh uses: room for any window size and a GL extension for Mesa.
constexpr const char* kServerArgs = "-screen 0 1920x1080x24 +extension GLX";
// Set in the restarted process, so a virtual server that offers no display cannot loop.
constexpr const char* kMarker = "VANTRELLE_VIRTUAL_DISPLAY";

// A variable that is set but empty counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool noDisplay() { return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"); }

std::string restartOnVirtualDisplay(const std::vector<std::string>& argv) {
    // The marker means this process is already the restart, so restarting again could loop.
    if (isSet(kMarker)) return "the virtual display started for this run has no display";
    const std::string xvfbRun = findOnPath("xvfb-run");
    if (xvfbRun.empty()) return "there is no display and xvfb-run is not installed (package xvfb)";
    char self[4096];
    // readlink writes no terminator, so one byte is held back for the '\0' set below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "cannot find this program's own file: " + std::string(std::strerror(errno));
    self[length] = '\0';

    std::vector<std::string> args = {xvfbRun, "-a", "-s", kServerArgs, self};
    // argv[0] is replaced by the resolved program path; the remaining arguments follow unchanged.
    args.insert(args.end(), argv.begin() + (argv.empty() ? 0 : 1), argv.end());
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    // Set before execv so the new image inherits it; if execv returns, it is removed again.
    setenv(kMarker, "1", 1);
    preferSilentAudio();
    // On success execv does not return.
    execv(xvfbRun.c_str(), pointers.data());
    const std::string reason = std::strerror(errno);
    unsetenv(kMarker);
    return "cannot start xvfb-run: " + reason;
}

void preferSilentAudio() {
    if (!isSet("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace platform
