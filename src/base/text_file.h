// The shared line reader and writer used by every text format of the engine
// (script, spline files, font descriptions, poems).
#pragma once

#include <string>
#include <vector>

namespace democore {

// Reads the file as lines (LF split, a CR before the LF dropped), each lower-cased (ASCII only)
// when asked. When the file cannot be opened it logs
// "Could not open file <path>for reading", leaves `lines` empty and returns false.
[[nodiscard]] bool readLines(const std::string& path, std::vector<std::string>& lines, bool lowercase);

// Writes every line followed by a line feed. The text goes to a temporary file in the same
// folder that is renamed over `path` only once it is complete, so a failed write never leaves
// a truncated file behind. Silent on failure; returns whether the file was replaced.
bool writeLines(const std::string& path, const std::vector<std::string>& lines);
// The same for bytes written exactly as given.
bool writeText(const std::string& path, const std::string& text);
// The same through a temporary file of the caller's naming (one that writers running at the
// same moment do not share).
bool writeTextVia(const std::string& path, const std::string& text, const std::string& temporary);

// ASCII lower case; bytes from 128 up are kept as they are.
std::string toLowerAscii(std::string text);
void toLowerAsciiInPlace(std::string& text);

// Whitespace-separated runs (space, LF, CR, vertical tab, form feed, TAB).
std::vector<std::string> splitTokens(const std::string& line);

}  // namespace democore
