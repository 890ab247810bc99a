// A production for the GUI's end-to-end runs in the current (test) folder: the given script, and
// the production's GUI font, so that the windows lay out as they do in Vantrelle; and the run of
// the probe program over it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace e2e {

inline void makeGuiProduction(const std::string& scriptText) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    writeScript(scriptText);
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(data / "fonts", "data/fonts");
    fs::create_symlink(data / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

// The probe program on a private X server in an 800x600 window, stepped 10 ms a frame, with the
// options given after those; its exit code, -1 without a server.
inline int runGuiProbe(const std::vector<std::string>& more) {
    PrivateDisplay display;
    if (display.name().empty()) return -1;
    std::vector<std::string> args = {"-C",        std::filesystem::current_path().string(), "--windowed", "--size",
                                     "800x600",   "--samples", "0", "--no-sound", "--step", "10"};
    args.insert(args.end(), more.begin(), more.end());
    return run(probeProgram(), args, {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
}

}  // namespace e2e
