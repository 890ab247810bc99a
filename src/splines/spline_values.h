// Splines as values that change over demo time, for the parameters the script binds to them
// ("float glow = spline glowbreath").
#pragma once

#include <string>

#include "params/timed_value.h"
#include "splines/spline.h"

namespace demomath {

// The spline "data/splines/<name>.txt" as it is on disk now (or its unsaved draft), unclamped: a bound parameter takes
// whatever values its curve holds. Nothing, with the reason, when the name is not a plain file
// name or the file is missing, unreadable or holds no points.
democore::TimedValueFound splineTimedValue(const std::string& name);

// An empty spline of that name without a clamp: a parameter's curve may hold any value, the
// editor's 0 to 1 is only a view.
Spline unclampedSpline(const std::string& name);

// The source for the parameter store: "spline" bindings, read as above.
democore::TimedValueSource splineValueSource();

}  // namespace demomath
