// Writes and reads pictures with DevIL, the same library that loads them in the engine.
#pragma once

#include <string>

#include "canvas.h"

namespace datatools {

// Both write to a temporary file beside `path` and rename it over `path` when complete, and
// report failure on standard error. Rows are stored top row first.
[[nodiscard]] bool writePng(const std::string& path, const Picture& picture);
[[nodiscard]] bool writeJpg(const std::string& path, const Picture& picture, int quality);

// Loads a picture the way the engine does (no origin conversion) as RGBA or RGB bytes.
[[nodiscard]] bool readPicture(const std::string& path, int channels, Picture& picture);

}  // namespace datatools
