// Reading the values of script lines. Numbers are read like formatted stream input in decimal:
// a token that begins with a number yields that number and the rest is ignored ("12px" is 12,
// "1.9" as an int is 1); anything else fails. A failed read leaves the target as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

[[nodiscard]] bool parseInt(std::string_view token, int& value);
[[nodiscard]] bool parseFloat(std::string_view token, float& value);
// Exactly "true" or "false".
[[nodiscard]] bool parseBool(std::string_view token, bool& value);
// An OpenGL blend factor by its lower-case name ("gl_src_alpha"); there is no name for
// GL_SRC_COLOR.
[[nodiscard]] bool parseBlendFactor(std::string_view name, int& factor);

// A size written as WIDTHxHEIGHT ("1280x720"): two whole numbers from 1 to 16384 and nothing
// else. Stricter than the numbers above, since nothing sensible follows a misread size.
[[nodiscard]] bool parseSize(std::string_view token, int& width, int& height);

// tokens[first], tokens[first + 1], ... joined with single blanks; empty when there are none.
std::string joinTokens(const std::vector<std::string>& tokens, std::size_t first);

// tokens[index], or an empty token when the line is shorter: a missing token reads as empty,
// which fails as a number, is not "=" and names nothing.
const std::string& tokenAt(const std::vector<std::string>& tokens, std::size_t index);

}  // namespace democore
