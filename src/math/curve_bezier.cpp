#include "math/curve_bezier.h"

#include <algorithm>
#include <cmath>

namespace demomath {

void BezierCurve::addPoint(const Vector3& point, const Vector3& handle) {
    stagedPoints_.push_back(point);
    stagedHandles_.push_back(handle);
}

void BezierCurve::finalize() {
    points_ = std::move(stagedPoints_);
    handles_ = std::move(stagedHandles_);
    stagedPoints_.clear();
    stagedHandles_.clear();
}

Vector3 BezierCurve::evaluate(float t) const {
    const int n = pointCount();
    if (!(t >= 0.0f && t <= 1.0f) || n == 0) return {};  // NaN is outside too
    if (t == 1.0f) return points_.back();
    if (n == 1) return points_[0];
    const float x = static_cast<float>(n - 1) * t;
    // Rounding can put x on the last point for t just below 1; stay on the last segment.
    const int i = std::min(static_cast<int>(std::floor(x)), n - 2);
    const float u = x - static_cast<float>(i);
    const float v = 1.0f - u;
    return points_[i] * (v * v * v) + handles_[i] * (3 * u * v * v) + handles_[i + 1] * (3 * u * u * v) +
           points_[i + 1] * (u * u * u);
}

}  // namespace demomath
