// --import-rocket and --export-rocket: a sync editor's saved file (".rocket") taken into the
// production as spline files bound in the script, and the production's curves given to an editor
// as such a file. Both read data/script.txt as a run would and write instead of playing.
#pragma once

#include <string>

namespace democore {

// Each track of the file that names a number of the script's parameters (regardless of case) and
// has keys becomes a keyed spline bound to that number, saved as the editor's save would save it.
// Tracks naming no parameter are listed on standard error and left out. 0 when something was
// saved; 2, with the reason, when the file cannot be read or nothing in it could be taken.
int importSyncFile(const std::string& program, const std::string& path);

// Every number that follows a spline file becomes a track of that name with a key per point;
// written through a temporary file, so a failed write leaves an old file whole. 0 when written.
int exportSyncFile(const std::string& program, const std::string& path);

}  // namespace democore
