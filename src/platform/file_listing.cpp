#include "platform/file_listing.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/text_file.h"

using democore::toLowerAscii;

namespace platform {

std::string patternFolder(const std::string& pattern) {
    const std::size_t slash = pattern.find_last_of('/');
    return slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
}

std::vector<ListedFile> listFiles(const std::string& pattern, bool appendStar) {
    const std::string full = appendStar ? pattern + "*" : pattern;
    const std::string folder = patternFolder(full);
    const std::string namePattern = toLowerAscii(full.substr(folder.size()));

    std::vector<ListedFile> files;
    std::error_code error;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error);
    if (error) return files;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        std::string realName = entry.path().filename().string();
        std::string key = toLowerAscii(realName);
        if (fnmatch(namePattern.c_str(), key.c_str(), FNM_PERIOD) != 0) continue;
        files.push_back({std::move(key), std::move(realName)});
    }
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        return a.key != b.key ? a.key < b.key : a.realName < b.realName;
    });
    return files;
}

}  // namespace platform
