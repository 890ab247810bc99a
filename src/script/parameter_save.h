// Saving parameters edited while the production runs: their values are written onto the lines
// of the script that defined them, in the file as it stands on disk, and each line is changed
// only when it still reads as it did when the value was edited.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "params/param_key.h"

namespace democore {

// One parameter to write: its value tokens, and the bytes of its defining line as the latest
// load read it when the value was set (nothing when no line of the script defined it).
struct ParameterEdit {
    ParamKey key;
    std::string value;
    std::optional<std::string> line;
    bool operator==(const ParameterEdit&) const = default;
};

struct ParameterSaveResult {
    bool written = false;
    int saved = 0;
    // The parameters written; the others stay unsaved.
    std::vector<ParamKey> savedKeys;
    // For the author, one line each: what was saved, what was left out and why, or why nothing
    // was written. Each is logged as well.
    std::vector<std::string> messages;
};

// The edit of a parameter as it stands in the store now, against its line of the latest load.
std::optional<ParameterEdit> currentEdit(const ParamKey& key);
// The bytes of the line that defined the parameter in the latest load (without its line end).
std::optional<std::string> definingLine(const ParamKey& key);

// Writes the values into the script the latest load read, as the file is on disk now: text the
// author added or changed elsewhere since is kept. A parameter whose own line changed on disk
// since its value was set is left out and named, and so is one no script line defines. The file
// is replaced whole and at once, never left half written.
ParameterSaveResult saveParameterEdits(const std::vector<ParameterEdit>& edits);
// The same for parameters as they stand in the store now.
ParameterSaveResult saveParameterValues(const std::vector<ParamKey>& changed);

struct RecoveryResult {
    std::string path;  // empty when there was nothing to write
    bool written = false;
    // Parameters with no line to hold them, as "<namespace> <type> <name> = <value>", so that
    // the log keeps their values.
    std::vector<std::string> leftOut;
};

// For the end of a run with unsaved edits: the script as "save" would write it, but with every
// value whose line still names its parameter (also one the author changed on disk meanwhile),
// written to "<script>.unsaved"; the script itself is not touched.
RecoveryResult writeParameterRecovery(const std::vector<ParameterEdit>& edits);

}  // namespace democore
