// What the GUI keeps when the run ends with work not saved: the spline editor's spline and the
// parameter view's changed values, each in a recovery file beside the file it was not saved to.
#pragma once

#include <string>

namespace demogui {

struct RecoveryFile {
    std::string path;
    bool written = false;
};

// Called once by the run's end path, however the run ends (Escape, the end time, a closed
// window, a signal, a lost display). Writes "data/splines/<name>.unsaved.txt" for a spline with
// unsaved changes and "<script>.unsaved" (the whole script with the changed values, as "save"
// would write it) for unsaved parameters, "data/splines/<name>.unsaved.txt" for each spline keyed
// in the parameter view and not saved, each atomically, and names each file in one line in
// log.txt and on standard error. Writes nothing when nothing changed.
void writeRecoveryFiles();

}  // namespace demogui
