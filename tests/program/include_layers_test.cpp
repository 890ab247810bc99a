// The source tree is layered (docs/architecture.md): a folder includes only the folders beneath
// it. This reads every include line under src/ and fails on one that points sideways or up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each folder with the level it stands on. A folder may include folders of lower levels; folders
// on one level are siblings and stay out of each other.
const std::map<std::string, int> kLevels = {
    {"base", 0},  {"platform", 1}, {"math", 2},     {"core", 3},     {"params", 4},
    {"gfx", 5},   {"script", 6},   {"splines", 7},  {"scenes", 8},   {"demo", 9},
    {"poemdisk", 9}, {"export", 9}, {"authoring", 10}, {"check", 10}, {"gui", 11},   {"app", 12},
};

// The message for an include of `included` from a file in `from`, or nothing when it is allowed.
std::optional<std::string> layerProblem(const std::string& from, const std::string& included) {
    const auto source = kLevels.find(from);
    const auto target = kLevels.find(included);
    if (source == kLevels.end()) return "folder " + from + " has no place in the layers";
    if (target == kLevels.end()) return std::nullopt;  // a library's own header, not a folder of ours
    if (from == included || target->second < source->second) return std::nullopt;
    return from + " includes " + included + ", which is not below it";
}

struct Include {
    std::string file;
    std::string folder;  // the first path component of the included name
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex kQuoted(R"re(^\s*#\s*include\s*"([A-Za-z0-9_]+)/[^"]*")re");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, kQuoted)) found.push_back({file.string(), match[1]});
    return found;
}

TEST(IncludeLayers, TheRuleAllowsDownwardsAndRefusesSidewaysAndUp) {
    const struct {
        const char* from;
        const char* included;
        bool allowed;
    } cases[] = {
        {"core", "base", true},       {"core", "platform", true},   {"gui", "demo", true},
        {"app", "gui", true},         {"core", "core", true},       {"authoring", "demo", true},
        {"core", "gfx", false},       {"platform", "core", false},  {"base", "platform", false},
        {"gui", "app", false},        {"demo", "poemdisk", false},  {"export", "demo", false},
        {"script", "splines", false}, {"newfolder", "core", false},   {"check", "export", true},
        {"check", "poemdisk", true},  {"check", "authoring", false},  {"export", "check", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!layerProblem(c.from, c.included).has_value(), c.allowed) << c.from << " -> " << c.included;
}

TEST(IncludeLayers, EverySourceFolderIncludesOnlyTheLayersBelowIt) {
    const fs::path src = fs::path(ENGINE_SOURCE_DIR) / "src";
    std::set<std::string> folders;
    int includes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        const std::string folder = fs::relative(entry.path(), src).begin()->string();
        folders.insert(folder);
        for (const Include& include : includesOf(entry.path())) {
            ++includes;
            if (const auto problem = layerProblem(folder, include.folder)) ADD_FAILURE() << include.file << ": " << *problem;
        }
    }
    // Reading nothing would pass anything.
    EXPECT_GT(includes, 500);
    for (const auto& [folder, level] : kLevels) EXPECT_TRUE(folders.count(folder)) << "no folder src/" << folder;
}

}  // namespace
