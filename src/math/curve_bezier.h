// Piecewise cubic Bézier through its points, one handle per point: segment i uses point i,
// handle i, handle i+1 and point i+1.
#pragma once

#include <vector>

#include "math/curve.h"

namespace demomath {

class BezierCurve : public Curve {
public:
    // Staged until finalize().
    void addPoint(const Vector3& point, const Vector3& handle);
    // Replaces the curve's points by the staged ones and empties the staging lists.
    void finalize();
    Vector3 evaluate(float t) const override;
    int pointCount() const { return static_cast<int>(points_.size()); }

private:
    std::vector<Vector3> stagedPoints_, stagedHandles_;
    std::vector<Vector3> points_, handles_;
};

}  // namespace demomath
