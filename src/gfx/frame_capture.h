// Writes what was drawn this frame (the back buffer, before the swap) to a PNG file.
#pragma once

#include <string>

namespace democore {

// Logs "could not write frame <path>" and returns false when the file cannot be written.
[[nodiscard]] bool writeFramePng(const std::string& path, int width, int height);

}  // namespace democore
