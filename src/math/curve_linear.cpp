/*
 * Interpolates linearly between successive points, each segment covering an equal share of t.
 */
#include "math/curve_linear.h"

#include <algorithm>
#include <cmath>

namespace demomath {

void LinearCurve::addPoint(const Vector3& point) { points_.push_back(point); }

Vector3 LinearCurve::evaluate(float t) const {
    const int n = pointCount();
    if (!(t >= 0.0f && t <= 1.0f) || n == 0) return {};  // NaN is outside too
    if (t == 1.0f || n == 1) return points_.back();
    const float x = static_cast<float>(n - 1) * t;
    // Clamping to n - 2 keeps i + 1 valid when x reaches n - 1. Example: n = 3, t = 0.75 gives x =
    // 1.5, i = 1, u = 0.5.
    const int i = std::min(static_cast<int>(std::floor(x)), n - 2);
    const float u = x - static_cast<float>(i);
    return points_[i] + (points_[i + 1] - points_[i]) * u;
}

}  // namespace demomath
