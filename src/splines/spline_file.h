// The text form of one spline: name, point count, type, parameters and one line per control
// point (with its interpolation in keyed splines). The clamp interval is not stored; values are
// written so that they read back exactly.
#pragma once

#include <string>
#include <vector>

#include "splines/spline.h"

namespace demomath {

// The file's lines, without line ends, in the order they are written.
std::vector<std::string> splineFileLines(const Spline& spline);

// Applies the file's lines to the spline: name, type and parameters are replaced, control
// points are appended to those already there. Malformed lines and fields fall back to 0 (and
// a malformed twin to the previous line's twin); unknown lines are ignored. A file with fewer
// control-point lines than its "points" line counts was cut short: the log says so, naming
// `path`.
void readSplineFileLines(const std::vector<std::string>& lines, Spline& spline, const std::string& path = {});

}  // namespace demomath
