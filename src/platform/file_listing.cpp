/*
 * Lists the regular files of one folder whose lower-cased names match a glob, and recognises
 * editor backup, swap and lock files. listFiles splits the pattern with patternFolder, matches the
 * remaining name part against each lower-cased file name with fnmatch, and sorts by key;
 * withoutEditorBackups is a separate pass over such a listing.
 */
#include "platform/file_listing.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text_file.h"

using democore::toLowerAscii;

namespace platform {

std::string patternFolder(const std::string& pattern) {
    const std::size_t slash = pattern.find_last_of('/');
    return slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
}

bool isEditorBackupName(std::string_view name) {
    if (name.empty()) return false;
    if (name.back() == '~') return true;                                          // emacs, gedit, kate
    if (name.size() >= 2 && name.front() == '#' && name.back() == '#') return true;  // emacs auto-save
    if (name.rfind(".#", 0) == 0) return true;                                     // emacs lock
    // vim's swap files: ".name.swp", then .swo, .swn ... .sva, .svz ... when the first is taken.
    const std::size_t dot = name.rfind('.');
    // The name must start with a dot, its last dot must come after position 0, and exactly three
    // characters must follow it: ".a.swp" has its dot at 2 and size 6, and 6 - 2 = 4, so "swp" is
    // checked; ".swp" alone fails the dot > 0 test.
    if (name.front() == '.' && dot != std::string_view::npos && dot > 0 && name.size() - dot == 4) {
        const std::string_view suffix = name.substr(dot + 1);
        return suffix[0] == 's' && (suffix[1] == 'w' || suffix[1] == 'v') && suffix[2] >= 'a' && suffix[2] <= 'z';
    }
    return false;
}

std::vector<ListedFile> withoutEditorBackups(std::vector<ListedFile> files) {
    std::erase_if(files, [](const ListedFile& file) { return isEditorBackupName(file.realName); });
    return files;
}

std::vector<ListedFile> listFiles(const std::string& pattern, bool appendStar) {
    const std::string full = appendStar ? pattern + "*" : pattern;
    const std::string folder = patternFolder(full);
    // Only the name part is lower-cased; the folder keeps its case because it is opened on disk as
    // written.
    const std::string namePattern = toLowerAscii(full.substr(folder.size()));

    std::vector<ListedFile> files;
    std::error_code error;
    // An empty folder part means the current directory, and a folder that cannot be opened gives
    // an empty list.
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    if (error) return files;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string realName = entry.path().filename().string();
        std::string key = toLowerAscii(realName);
        // With FNM_PERIOD a leading dot matches only an explicit dot, so "*" skips hidden names
        // such as ".name.swp".
        if (fnmatch(namePattern.c_str(), key.c_str(), FNM_PERIOD) != 0) continue;
        files.push_back({std::move(key), std::move(realName)});
    }
    // Two names that differ only in case share a key, so the real name breaks the tie and keeps
    // the order the same on every run.
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        return a.key != b.key ? a.key < b.key : a.realName < b.realName;
    });
    return files;
}

}  // namespace platform
