// Listing the plain files of a folder by pattern ("data/graphics/*", "data/shaders/*.vs").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ListedFile {
    std::string key;       // lower-cased name: how the engine names the file
    std::string realName;  // the name on disk: how the file is opened
};

// Plain files (folders skipped) whose names match the pattern's last path component, with "*"
// appended to the pattern when appendStar is set. Matching ignores case, as the names are keyed
// in lower case. Sorted by key so that every run sees the same order.
std::vector<ListedFile> listFiles(const std::string& pattern, bool appendStar);

// Whether a file name is an editor's backup, swap or lock file beside the author's file rather
// than a file of its own: "name~", "#name#", ".#name", ".name.swp" (and vim's .swo, .swn ...).
bool isEditorBackupName(std::string_view name);
// The listing without such files, so that "x.fs~" is not taken for a shader.
std::vector<ListedFile> withoutEditorBackups(std::vector<ListedFile> files);

// The folder part of a pattern, with its trailing "/" ("data/graphics/" for "data/graphics/*").
std::string patternFolder(const std::string& pattern);

}  // namespace platform
