// The production's files against what the run used: files in data/ that nothing used, names
// that differ only in case, and what was asked for and missing or would not load.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "check/check_report.h"

namespace democheck {

// What the run used, by the names each kind of file goes by.
struct UsedData {
    std::set<std::string> pictures;  // lower-case picture names that were bound
    std::set<std::string> shaders;   // programs that were bound
    std::set<std::string> files;     // paths (as "data/...") read whole: script, fonts, songs, ...
};

// Every plain file under the folder (hidden ones and editor backups left out), as
// "folder/sub/name" paths in name order.
std::vector<std::string> dataFiles(const std::string& folder);

// Whether the run used the file at path ("data/graphics/Image1.JPG", say).
bool fileUsed(const std::string& path, const UsedData& used);

// A warning for each file nothing used, and for each group of names equal but for case.
void auditFiles(Report& report, const std::vector<std::string>& files, const UsedData& used);

// What the managers noted: names asked for and not found, files that would not load.
void auditMissingAssets(Report& report);

// Compile and link failures, each with the compiler's first line.
void auditShaders(Report& report, const std::vector<std::string>& problems);

}  // namespace democheck
