#include "check/data_audit.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/asset_use.h"
#include "base/text_file.h"
#include "platform/file_listing.h"

namespace democheck {
namespace {

namespace fs = std::filesystem;
using democore::AssetKind;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The file name without its folders.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::vector<std::string> dataFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // Folders linked in (a production sharing another's pictures, say) count as its own.
    fs::recursive_directory_iterator it(
        folder, fs::directory_options::skip_permission_denied | fs::directory_options::follow_directory_symlink, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error) || platform::isEditorBackupName(name)) continue;
        files.push_back(it->path().generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool fileUsed(const std::string& path, const UsedData& used) {
    if (used.files.contains(path)) return true;
    const std::string key = democore::toLowerAscii(baseName(path));
    if (startsWith(path, "data/graphics/")) return used.pictures.contains(key);
    if (startsWith(path, "data/shaders/") && key.size() > 3) {
        const std::string extension = key.substr(key.size() - 3);
        if (extension == ".vs" || extension == ".fs") return used.shaders.contains(key.substr(0, key.size() - 3));
    }
    return false;
}

void auditFiles(Report& report, const std::vector<std::string>& files, const UsedData& used) {
    std::map<std::string, std::vector<std::string>> byLowerCase;
    for (const std::string& path : files) {
        byLowerCase[democore::toLowerAscii(path)].push_back(path);
        if (fileUsed(path, used)) continue;
        Finding& f = report.add(Severity::Warning, Section::Assets, path + ": nothing used it");
        f.file = path;
    }
    for (const auto& [lower, paths] : byLowerCase) {
        if (paths.size() < 2) continue;
        std::string list;
        for (const std::string& path : paths) list += (list.empty() ? "" : " and ") + path;
        Finding& f = report.add(Severity::Warning, Section::Assets,
                                list + " differ only in case: the engine knows them by one name and takes either");
        f.file = paths.front();
    }
}

void auditMissingAssets(Report& report) {
    const democore::AssetUse& use = democore::AssetUse::instance();
    for (const auto& [key, miss] : use.misses()) {
        const auto& [kind, name] = key;
        // Events and trigger lists are the script's names, like its parameters.
        const bool scriptName = kind == AssetKind::Event || kind == AssetKind::Triggers;
        Finding& f = report.add(Severity::Error, scriptName ? Section::Parameters : Section::Assets,
                                std::string(democore::assetKindName(kind)) + " " + quoted(name) +
                                    (scriptName ? " is not defined by the script" : " is missing") +
                                    ", first asked for at " + std::to_string(miss.firstMs) + " ms");
        f.name = name;
        f.timeMs = miss.firstMs;
    }
    for (const auto& [key, reason] : use.failures()) {
        const auto& [kind, path] = key;
        // A production without a song of its own (the poem disk's jukebox has its songs) still
        // opens the folder; whether a demo names its song is the timeline's matter.
        if (kind == AssetKind::Song && !path.empty() && path.back() == '/') continue;
        Finding& f = report.add(Severity::Error, Section::Assets,
                                std::string(democore::assetKindName(kind)) + " " + path + " " + reason);
        f.file = path;
    }
}

void auditShaders(Report& report, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) report.add(Severity::Error, Section::Shaders, problem);
}

}  // namespace democheck
