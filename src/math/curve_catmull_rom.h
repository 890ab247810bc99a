// Catmull-Rom spline through points 1 … n-2; the first and last points only shape the ends.
#pragma once

#include <memory>
#include <vector>

#include "math/curve.h"

namespace demomath {

class CatmullRomCurve : public Curve {
public:
    // Staged until finalize().
    void addPoint(const Vector3& point);
    // Replaces the curve's points by the staged ones and empties the staging list.
    void finalize();
    // (0, 0, 0) with fewer than four points.
    Vector3 evaluate(float t) const override;

    void copyFrom(const CatmullRomCurve& other);
    std::unique_ptr<CatmullRomCurve> clone() const;
    void reverse();
    // Replaces the points by `count` points (0: as many as now) evenly spaced along the curve,
    // measured over `steps` samples. A curve that has no length is left as it is.
    void resample(int count, int steps);

    int pointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Vector3>& points() const { return points_; }

private:
    std::vector<Vector3> staged_;
    std::vector<Vector3> points_;
};

}  // namespace demomath
