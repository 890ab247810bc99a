/*
 * Compares a production's data files with what a run used. dataFiles lists the files, and
 * unusedFiles matches them against UsedData through fileUsed and engineOwnFile. auditFiles reports
 * unused files and paths that differ only in case. auditMissingAssets turns the asset tracker's
 * misses and failures into errors, and suggests a near-named unused file found by nearName and
 * editDistance. auditShaders files each shader problem under its file and, where the compiler
 * gives one, its line.
 */
#include "check/data_audit.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

#include "core/asset_use.h"
#include "base/text_file.h"
#include "core/song_analysis_cache.h"
#include "platform/file_listing.h"

namespace democheck {
namespace {

namespace fs = std::filesystem;
using democore::AssetKind;

// rfind starting at position 0 can match only at the start.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The file name without its folders.
std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The name without its extension ("hand_2" of "hand_2.png").
std::string stem(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 (".hidden") is not treated as an extension, so the whole name is kept.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The folder a kind of asset is looked for in; empty for names that are not files.
std::string kindFolder(AssetKind kind) {
    switch (kind) {
        case AssetKind::Picture: return "data/graphics/";
        case AssetKind::Font: return "data/fonts/";
        case AssetKind::Shader: return "data/shaders/";
        case AssetKind::Spline: return "data/splines/";
        case AssetKind::Song: return "data/audio/";
        case AssetKind::Poem: return "data/poems/";
        case AssetKind::RenderTarget:
        case AssetKind::Event:
        case AssetKind::Triggers: return "";
    }
    return "";
}

}  // namespace

std::vector<std::string> dataFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // Folders linked in (a production sharing another's pictures, say) count as its own.
    fs::recursive_directory_iterator it(
        folder, fs::directory_options::skip_permission_denied | fs::directory_options::follow_directory_symlink, error);
    // Stops at the first error, returning only the files reached so far.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Entries whose names start with a dot are skipped, and such folders are not entered.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error) || platform::isEditorBackupName(name)) continue;
        // generic_string uses '/' separators, which baseName and the prefix checks rely on.
        files.push_back(it->path().generic_string());
    }
    // Sorting gives the list, and the findings built from it, a stable order.
    std::sort(files.begin(), files.end());
    return files;
}

bool fileUsed(const std::string& path, const UsedData& used) {
    if (used.files.contains(path)) return true;
    // Pictures and shaders are matched by their lower-cased file name, with the folders dropped.
    const std::string key = democore::toLowerAscii(baseName(path));
    if (startsWith(path, "data/graphics/")) return used.pictures.contains(key);
    if (startsWith(path, "data/shaders/")) {
        // A shader file counts as used when its program name was used. For example, "sky.fs"
        // matches "sky". The size check stops a file named just ".fs" from matching an empty name.
        for (const std::string extension : {".vs", ".fs", ".glsl"}) {
            if (key.size() > extension.size() && key.ends_with(extension))
                return used.shaders.contains(key.substr(0, key.size() - extension.size()));
        }
    }
    return false;
}

bool engineOwnFile(const std::string& path, const std::vector<std::string>& files) {
    // The result for an empty song name is used as the cache suffix. The match is then confirmed
    // by rebuilding the path from the song part.
    const std::string suffix = democore::analysisCachePath("");
    if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string song = path.substr(0, path.size() - suffix.size());
    // A cache file is the engine's own only if its song is among the listed files.
    return democore::analysisCachePath(song) == path && std::find(files.begin(), files.end(), song) != files.end();
}

std::vector<std::string> unusedFiles(const std::vector<std::string>& files, const UsedData& used) {
    std::vector<std::string> unused;
    for (const std::string& path : files) {
        if (!fileUsed(path, used) && !engineOwnFile(path, files)) unused.push_back(path);
    }
    return unused;
}

bool loadedWhole(const std::string& path) {
    return startsWith(path, "data/graphics/") || startsWith(path, "data/shaders/");
}

void auditFiles(Report& report, const std::vector<std::string>& files, const UsedData& used, bool wholeRun) {
    // Unused files are reported only when wholeRun is set. Otherwise only the case check below
    // runs.
    if (wholeRun) {
        const std::vector<std::string> unused = unusedFiles(files, used);
        for (const std::string& path : unused) {
            // Pictures and shaders get no warning of their own here, but they still appear in the
            // note's list.
            if (loadedWhole(path)) continue;
            Finding& f = report.add(Severity::Warning, Section::Assets,
                                    path + ": nothing used it, and nothing asked for it by this name");
            f.file = path;
        }
        if (!unused.empty()) {
            const std::size_t count = unused.size();
            Finding& f = report.add(Severity::Note, Section::Assets,
                                    std::to_string(count) + (count == 1 ? " file" : " files") +
                                        " nothing used (a release leaves them out):");
            f.files = unused;
        }
    }
    std::map<std::string, std::vector<std::string>> byLowerCase;
    // Groups by the lower-cased full path, so "data/A.png" and "data/a.png" share a key. The map
    // keeps the groups sorted.
    for (const std::string& path : files) byLowerCase[democore::toLowerAscii(path)].push_back(path);
    for (const auto& [lower, paths] : byLowerCase) {
        if (paths.size() < 2) continue;
        std::string list;
        // Three paths read "x and y and z".
        for (const std::string& path : paths) list += (list.empty() ? "" : " and ") + path;
        Finding& f = report.add(Severity::Warning, Section::Assets,
                                list + " differ only in case: the engine knows them by one name and takes either");
        f.file = paths.front();
    }
}

// Levenshtein distance on the ASCII lower case, keeping one row. diagonal holds the previous row's
// value at j-1 before it was overwritten. For example, "Hand" against "hands" gives 1.
int editDistance(const std::string& a, const std::string& b) {
    const std::string x = democore::toLowerAscii(a);
    const std::string y = democore::toLowerAscii(b);
    std::vector<int> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

std::optional<std::string> nearName(AssetKind kind, const std::string& name, const std::vector<std::string>& unused) {
    const std::string folder = kindFolder(kind);
    if (folder.empty() || name.empty()) return std::nullopt;
    // A letter or two in a short name, at most three in a long one.
    const int most = std::clamp(static_cast<int>(name.size()) / 4, 1, 3);
    std::optional<std::string> nearest;
    // best starts one above the limit, so only distances up to most are accepted. On a tie the
    // earlier path in the list is kept.
    int best = most + 1;
    for (const std::string& path : unused) {
        if (!startsWith(path, folder)) continue;
        const std::string file = path.substr(folder.size());
        // Shaders and fonts are asked for without the file's extension, pictures and songs with it.
        const int distance = std::min(editDistance(name, file), editDistance(name, stem(file)));
        if (distance < best) {
            best = distance;
            nearest = path;
        }
    }
    return nearest;
}

void auditMissingAssets(Report& report, const std::vector<std::string>& unused) {
    const democore::AssetUse& use = democore::AssetUse::instance();
    for (const auto& [key, miss] : use.misses()) {
        const auto& [kind, name] = key;
        // Events and trigger lists are the script's names, like its parameters.
        const bool scriptName = kind == AssetKind::Event || kind == AssetKind::Triggers;
        const std::optional<std::string> near = nearName(kind, name, unused);
        Finding& f = report.add(Severity::Error, scriptName ? Section::Parameters : Section::Assets,
                                std::string(democore::assetKindName(kind)) + " " + quoted(name) +
                                    (scriptName ? " is not defined by the script" : " is missing") +
                                    ", first asked for at " + std::to_string(miss.firstMs) + " ms" +
                                    (near ? "; did you mean " + *near + "?" : ""));
        f.name = name;
        f.timeMs = miss.firstMs;
        if (near) f.didYouMean = *near;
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

std::optional<int> compilerLine(const std::string& message) {
    // Each pattern captures the line number in group 1; they are tried in order.
    static const std::regex forms[] = {
        std::regex(R"(^\s*\d+:(\d+)\(\d+\))"),        // Mesa: 0:12(5): error: ...
        std::regex(R"(^\s*\d+\((\d+)\)\s*:)"),        // NVIDIA: 0(12) : error C0000: ...
        std::regex(R"(^\s*(?:ERROR|WARNING):\s*\d+:(\d+):)"),  // AMD, glslang: ERROR: 0:12: ...
    };
    std::smatch match;
    for (const std::regex& form : forms) {
        if (std::regex_search(message, match, form)) {
            const int line = std::stoi(match[1].str());
            // A line of 0 is not a usable place, so the next pattern is tried.
            if (line > 0) return line;
        }
    }
    return std::nullopt;
}

void auditShaders(Report& report, const std::vector<std::string>& problems, const std::vector<std::string>& files) {
    // The program's file by the name the engine gives it: lower case, less the extension.
    const auto fileOf = [&files](const std::string& file) -> std::string {
        const std::string wanted = democore::toLowerAscii(file);
        for (const std::string& path : files) {
            if (startsWith(path, "data/shaders/") && democore::toLowerAscii(baseName(path)) == wanted) return path;
        }
        return "data/shaders/" + file;
    };
    static const std::regex compile(R"(^shader (\S+\.(?:vs|fs|glsl)): (.*)$)");
    static const std::regex program(R"(^shader (\S+) (?:does not link|not loaded))");
    for (const std::string& problem : problems) {
        Finding& f = report.add(Severity::Error, Section::Shaders, problem);
        std::smatch match;
        if (std::regex_search(problem, match, compile)) {
            f.file = fileOf(match[1].str());
            f.name = stem(match[1].str());
            f.line = compilerLine(match[2].str());
        } else if (std::regex_search(problem, match, program)) {
            f.name = match[1].str();
            // A program that does not link or gave nothing: its fragment shader's file, or its vertex shader's.
            for (const char* extension : {".fs", ".vs", ".glsl"}) {
                const std::string path = fileOf(f.name + extension);
                if (std::find(files.begin(), files.end(), path) != files.end()) {
                    f.file = path;
                    break;
                }
            }
        }
    }
}

}  // namespace democheck
