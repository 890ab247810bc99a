// The production's files against what the run used: files in data/ that nothing used, names
// that differ only in case, and what was asked for and missing or would not load.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "core/asset_use.h"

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

// Whether the file is one the engine writes for itself: the analysis cache of a song among the
// files ("data/audio/vantrelle.ogg.analysis" beside "data/audio/vantrelle.ogg").
bool engineOwnFile(const std::string& path, const std::vector<std::string>& files);

// The production's files that nothing used, in the files' order.
std::vector<std::string> unusedFiles(const std::vector<std::string>& files, const UsedData& used);

// Whether the engine loads every file of the path's folder at start, used or not (pictures and
// shaders): one of them that no scene took is kept for later, not forgotten.
bool loadedWhole(const std::string& path);

// The files nothing used as one note holding them all (its `files`, which a release leaves
// out), and a warning for each of them that the engine did not even load (a song, poem, spline
// or stray file nothing names: forgotten, or named wrongly where it is asked for). wholeRun is
// false for a check that stopped before the production's end: what it did not play may still
// use them, so nothing is said of them. A warning for each group of names equal but for case.
void auditFiles(Report& report, const std::vector<std::string>& files, const UsedData& used, bool wholeRun = true);

// The unused file whose name is nearest to a name asked for and missing ("hand_2.png" for
// "hand2.png"): in the kind's folder, a few letters apart at most. Nothing when none is that near.
std::optional<std::string> nearName(democore::AssetKind kind, const std::string& name,
                                    const std::vector<std::string>& unused);

// Letters to add, remove or change to make one text of the other, ignoring case.
int editDistance(const std::string& a, const std::string& b);

// What the managers noted: names asked for and not found (each with the unused file of the
// nearest name, if one is near), files that would not load.
void auditMissingAssets(Report& report, const std::vector<std::string>& unused = {});

// Compile and link failures, each with the compiler's first line, the shader's file (one of
// files, by the program's name) and the line the compiler names.
void auditShaders(Report& report, const std::vector<std::string>& problems, const std::vector<std::string>& files = {});

// The line of the source a compiler's message names: Mesa's "0:12(5): error", NVIDIA's
// "0(12) : error", AMD's and the reference compiler's "ERROR: 0:12: ...". Nothing when it names none.
std::optional<int> compilerLine(const std::string& message);

}  // namespace democheck
