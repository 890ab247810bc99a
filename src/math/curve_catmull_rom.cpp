/*
 * Evaluates a uniform Catmull-Rom spline and respaces its points. addPoint only stages; finalize()
 * makes the staged points the curve, and every other method reads or writes the finalized points
 * alone.
 */
#include "math/curve_catmull_rom.h"

#include <algorithm>
#include <cmath>

namespace demomath {

void CatmullRomCurve::addPoint(const Vector3& point) { staged_.push_back(point); }

void CatmullRomCurve::finalize() {
    points_ = std::move(staged_);
    // A moved-from vector is only valid, not surely empty; clear() makes sure the next batch
    // starts empty.
    staged_.clear();
}

Vector3 CatmullRomCurve::evaluate(float t) const {
    const int n = pointCount();
    if (n <= 3 || !(t >= 0.0f && t <= 1.0f)) return {};  // NaN is outside too
    if (t == 1.0f) return points_[n - 2];
    // n points make n - 3 segments, segment b running from point b to b + 1. Example: n = 6, t =
    // 0.5 gives x = 1.5, b = 2, u = 0.5, halfway from point 2 to point 3.
    const float x = static_cast<float>(n - 3) * t;
    // Rounding can put x on the end for t just below 1; stay on the last segment.
    const int b = std::min(static_cast<int>(std::floor(x)) + 1, n - 3);
    const float u = x + 1.0f - static_cast<float>(b);
    const Vector3& p0 = points_[b - 1];
    const Vector3& p1 = points_[b];
    const Vector3& p2 = points_[b + 1];
    const Vector3& p3 = points_[b + 2];
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (u * u) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (u * u * u)) *
           0.5f;
}

// Copies only finalized points; the staging list of either curve is untouched, so clone() carries
// no staged points.
void CatmullRomCurve::copyFrom(const CatmullRomCurve& other) { points_ = other.points_; }

std::unique_ptr<CatmullRomCurve> CatmullRomCurve::clone() const {
    auto copy = std::make_unique<CatmullRomCurve>();
    copy->copyFrom(*this);
    return copy;
}

void CatmullRomCurve::reverse() { std::reverse(points_.begin(), points_.end()); }

void CatmullRomCurve::resample(int count, int steps) {
    if (count == 0) count = pointCount();
    if (count < 1 || steps < 1 || pointCount() <= 3) return;
    const float step = 1.0f / static_cast<float>(steps);

    // The length is the sum of chords between samples at t = 0, step, 2 step, and so on while
    // below 1.
    float length = 0.0f;
    Vector3 previous = evaluate(0.0f);
    for (int k = 1; static_cast<float>(k) * step < 1.0f; ++k) {
        const Vector3 sample = evaluate(static_cast<float>(k) * step);
        length += distance(previous, sample);
        previous = sample;
    }
    if (!(length > 0.0f)) return;
    const float spacing = length / static_cast<float>(count);

    CatmullRomCurve spaced;
    int taken = 0;
    float travelled = 0.0f;
    previous = evaluate(0.0f);
    // Each sample takes at most one point and carries the excess distance over; the point at t = 0
    // is never taken.
    for (int k = 1; static_cast<float>(k) * step < 1.0f && taken < count; ++k) {
        const Vector3 sample = evaluate(static_cast<float>(k) * step);
        travelled += distance(previous, sample);
        previous = sample;
        if (travelled >= spacing) {
            spaced.addPoint(sample);
            ++taken;
            travelled -= spacing;
        }
    }
    // The last spacing ends exactly at the end of the walk, where rounding may leave it a hair
    // short: the end point completes it.
    if (taken < count) spaced.addPoint(previous);
    spaced.finalize();
    copyFrom(spaced);
}

}  // namespace demomath
