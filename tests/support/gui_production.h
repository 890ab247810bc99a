// A production for the GUI's end-to-end runs in the current (test) folder: the given script, and
// the production's GUI font, so that the windows lay out as they do in Vantrelle.
#pragma once

#include <filesystem>
#include <string>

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

}  // namespace e2e
