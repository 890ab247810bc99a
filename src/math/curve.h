// Parametric space curves: t in [0, 1] maps to a point, built from a list of points.
#pragma once

#include "math/vector3.h"

namespace demomath {

class Curve {
public:
    virtual ~Curve() = default;
    // The point at parameter t; (0, 0, 0) outside [0, 1] or when the curve has too few points.
    virtual Vector3 evaluate(float t) const = 0;
};

}  // namespace demomath
