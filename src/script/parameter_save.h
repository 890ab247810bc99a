// Saving parameters edited while the production runs: their current values from the store are
// written onto the lines of the script that defined them, in the file the latest load read.
#pragma once

#include <string>
#include <vector>

#include "params/param_key.h"

namespace democore {

struct ParameterSaveResult {
    bool written = false;
    int saved = 0;
    // For the author, one line each: what was saved, what was left out and why, or why nothing
    // was written. Each is logged as well.
    std::vector<std::string> messages;
};

// Refuses when the file is no longer the one the latest load read (the author changed it
// since), rather than overwrite newer text. A parameter that no script line defined (code added
// it) is left out and named. The file is replaced whole and at once, never left half written.
ParameterSaveResult saveParameterValues(const std::vector<ParamKey>& changed);

}  // namespace democore
