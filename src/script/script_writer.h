// Saves the parameter namespaces and the texture options as script text that the script
// loader reads back, so values changed at run time can be kept.
#pragma once

#include <string>
#include <vector>

namespace democore {

// One namespace block per namespace, then one texture block per texture-options record, both
// in name order. Lines carry no line ends.
std::vector<std::string> scriptLines();

// Writes scriptLines() to path. The old file is replaced only by a complete new one; a failed
// write logs nothing, keeps the old file and returns false.
[[nodiscard]] bool saveScript(const std::string& path);

}  // namespace democore
