// Writes generated text files whole: to a temporary file that replaces the target once complete.
#pragma once

#include <string>
#include <vector>

namespace datatools {

// Each line followed by a line feed. Reports failure on standard error.
[[nodiscard]] bool writeTextFile(const std::string& path, const std::vector<std::string>& lines);

// Creates `path` and its parents when missing. Reports failure on standard error.
[[nodiscard]] bool ensureDirectory(const std::string& path);

}  // namespace datatools
