// Reads a whole file as bytes, for formats that a library decodes from memory (music).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace democore {

// False, with `bytes` empty, when the path is not a readable plain file (missing, a folder,
// unreadable); never throws.
[[nodiscard]] bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace democore
