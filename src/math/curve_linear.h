// Straight segments between successive points, evenly spread over t.
#pragma once

#include <vector>

#include "math/curve.h"

namespace demomath {

class LinearCurve : public Curve {
public:
    void addPoint(const Vector3& point);
    // t = i / (n - 1) is point i; (0, 0, 0) without points.
    Vector3 evaluate(float t) const override;
    int pointCount() const { return static_cast<int>(points_.size()); }

private:
    std::vector<Vector3> points_;
};

}  // namespace demomath
