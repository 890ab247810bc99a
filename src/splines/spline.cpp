#include "splines/spline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace demomath {
namespace {

// (t - from) / (to - from) in single precision; the differences are taken in 64 bits so that
// times far apart (a hand-edited file) cannot overflow.
float fraction(int t, int from, int to) {
    const auto span = static_cast<std::int64_t>(to) - from;
    return static_cast<float>(static_cast<std::int64_t>(t) - from) / static_cast<float>(span);
}

int clampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool earlier(const ControlPoint& a, const ControlPoint& b) { return a.time < b.time; }

}  // namespace

const char* keyInterpolationName(KeyInterpolation interpolation) {
    static const char* const kNames[kKeyInterpolationCount] = {"step", "linear", "smooth", "ramp"};
    const int index = static_cast<int>(interpolation);
    return index >= 0 && index < kKeyInterpolationCount ? kNames[index] : "linear";
}

void Spline::setClamp(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
}

ControlPoint Spline::point(int i) const {
    if (points_.empty()) return {};
    if (i < 0) return points_.front();
    if (i >= pointCount()) return points_.back();
    return points_[i];
}

int Spline::firstTime() const { return points_.empty() ? 0 : points_.front().time; }

int Spline::lastTime() const { return points_.empty() ? 0 : points_.back().time; }

float Spline::valueAt(int t) const {
    if (points_.empty()) return 0.0f;
    if (points_.size() == 1) return points_[0].value;
    const float r = interpolate(t);
    if (r < minValue_) return minValue_;
    if (r > maxValue_) return maxValue_;
    return r;
}

float Spline::interpolate(int t) const {
    const int n = pointCount();
    const float first = points_.front().value;
    const float last = points_.back().value;
    switch (type_) {
        case kPiecewise:
        case kLinear:
        case kCosine: {
            ControlPoint probe;
            probe.time = t;
            const auto at = std::lower_bound(points_.begin(), points_.end(), probe, earlier);
            if (at == points_.end()) return last;
            if (type_ == kPiecewise || at == points_.begin()) return at->value;
            const ControlPoint& before = *(at - 1);
            float u = fraction(t, before.time, at->time);
            if (type_ == kCosine) u = (1.0f - std::cos(u * 3.141592f)) / 2.0f;
            return before.value + (at->value - before.value) * u;
        }
        case kKeyed:
            return keyed(t);
        case kCubic:
        case kCardinal:
        case kHermite: {
            if (n < 4 || t <= points_.front().time) return first;
            if (t >= points_.back().time) return last;
            int segment = 0;
            float u = 0.0f;
            findSegment(t, segment, u);
            if (type_ == kCardinal) return cardinal(segment, u);
            // Cubic and Hermite hold their end values over the first and last segments.
            if (segment == 0) return first;
            if (segment == n - 2) return last;
            return type_ == kCubic ? cubic(segment, u) : hermite(segment, u);
        }
        default:
            return 0.0f;
    }
}

float Spline::keyed(int t) const {
    // The last point at or before t holds until the next; at a point's own time its value holds,
    // as a key's does in the sync editor.
    ControlPoint probe;
    probe.time = t;
    const auto after = std::upper_bound(points_.begin(), points_.end(), probe, earlier);
    if (after == points_.begin()) return after->value;
    const ControlPoint& from = *(after - 1);
    if (after == points_.end()) return from.value;
    float u = fraction(t, from.time, after->time);
    switch (from.interpolation) {
        case KeyInterpolation::step: return from.value;
        case KeyInterpolation::linear: break;
        case KeyInterpolation::smooth: u = u * u * (3.0f - 2.0f * u); break;
        case KeyInterpolation::ramp: u = u * u; break;
    }
    return from.value + (after->value - from.value) * u;
}

void Spline::findSegment(int t, int& segment, float& u) const {
    // The last point at or before t; the two points of a split pair share a time, so their
    // zero-length segment is never the one found.
    ControlPoint probe;
    probe.time = t;
    const auto after = std::upper_bound(points_.begin(), points_.end(), probe, earlier);
    segment = static_cast<int>(after - points_.begin()) - 1;
    u = fraction(t, points_[segment].time, points_[segment + 1].time);
}

float Spline::cubic(int i, float u) const {
    const float y0 = points_[i - 1].value, y1 = points_[i].value;
    const float y2 = points_[i + 1].value, y3 = points_[i + 2].value;
    const float a0 = y3 - y2 - y0 + y1;
    const float a1 = y0 - y1 - a0;
    const float a2 = y2 - y0;
    return a0 * u * u * u + a1 * u * u + a2 * u + y1;
}

float Spline::cardinal(int i, float u) const {
    const int n = pointCount();
    const float yi = points_[i].value, yNext = points_[i + 1].value;
    const float m0 = i == 0 ? 0.0f : yNext - points_[i - 1].value;
    const float m1 = i == n - 2 ? 0.0f : points_[i + 2].value - yi;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * yi + (3 * u2 - 2 * u3) * yNext +
           stiffness_ * ((u3 - 2 * u2 + u) * m0 + (u3 - u2) * m1);
}

float Spline::hermite(int i, float u) const {
    const float y0 = points_[i - 1].value, y1 = points_[i].value;
    const float y2 = points_[i + 1].value, y3 = points_[i + 2].value;
    const float k = (1.0f - tension_) / 2.0f;
    const float m0 = (y1 - y0) * (1 + bias_) * k + (y2 - y1) * (1 - bias_) * k;
    const float m1 = (y2 - y1) * (1 + bias_) * k + (y3 - y2) * (1 - bias_) * k;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * y1 + (u3 - 2 * u2 + u) * m0 + (u3 - u2) * m1 + (3 * u2 - 2 * u3) * y2;
}

void Spline::addPoint(int time, float value) { appendPoint({time, value, false, -1}); }

void Spline::appendPoint(const ControlPoint& point) {
    // Files list their points in order: keep that common case linear in the number of points.
    if (points_.empty() || points_.back().time <= point.time) {
        points_.push_back(point);
        if (points_.size() >= 2) linkPair(points_.size() - 2);
        return;
    }
    // The points are sorted already: inserting after the last point of equal or earlier time is
    // what the stable sort would do, without sorting thousands of points once per line of a file.
    points_.insert(std::upper_bound(points_.begin(), points_.end(), point, earlier), point);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) linkPair(i);
}

void Spline::appendPoints(const std::vector<ControlPoint>& points) {
    points_.insert(points_.end(), points.begin(), points.end());
    // The sort is stable and every neighbouring pair is linked again, which is what appending
    // one point at a time arrives at.
    normalize();
}

int Spline::neighbourTwin(int i) const {
    if (!isValidIndex(i) || !points_[i].split) return -1;
    const int twin = points_[i].twin;
    // A file can link a split point to anything; only a direct neighbour is taken as its pair,
    // so a stale or invalid link never touches an unrelated point.
    if (!isValidIndex(twin) || (twin != i - 1 && twin != i + 1)) return -1;
    return twin;
}

void Spline::removePoint(int i) {
    if (!isValidIndex(i)) return;
    const int twin = neighbourTwin(i);
    if (twin >= 0) {
        const auto from = points_.begin() + std::min(i, twin);
        points_.erase(from, from + 2);
    } else {
        points_.erase(points_.begin() + i);
    }
    normalize();
}

void Spline::splitPoint(int i) {
    if (i <= 0 || i >= pointCount()) return;
    ControlPoint& original = points_[i];
    original.split = true;
    const ControlPoint partner{original.time, original.value + 0.2f, true, -1};
    points_.insert(points_.begin() + i, partner);
    normalize();
}

void Spline::unsplitPoint(int i) {
    if (!isValidIndex(i) || !points_[i].split) return;
    const int twin = neighbourTwin(i);
    points_[i].split = false;
    points_[i].twin = -1;
    if (twin >= 0) points_.erase(points_.begin() + twin);
    normalize();
}

int Spline::setTime(int i, int time) {
    if (!isValidIndex(i)) return -1;
    const int twin = neighbourTwin(i);
    points_[i].time = time;
    if (twin >= 0) points_[twin].time = time;
    normalize();
    return i;
}

void Spline::setValue(int i, float value) {
    if (!isValidIndex(i)) return;
    points_[i].value = value;
    normalize();
}

void Spline::setInterpolation(int i, KeyInterpolation interpolation) {
    if (isValidIndex(i)) points_[i].interpolation = interpolation;
}

void Spline::moveStartTo(int t) {
    if (points_.empty()) return;
    // The first point never lands before 0.
    const std::int64_t shift = static_cast<std::int64_t>(std::max(t, 0)) - firstTime();
    for (ControlPoint& p : points_) p.time = clampToInt(p.time + shift);
}

void Spline::normalize() {
    std::stable_sort(points_.begin(), points_.end(), earlier);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) linkPair(i);
}

void Spline::linkPair(std::size_t i) {
    ControlPoint& a = points_[i];
    ControlPoint& b = points_[i + 1];
    if (a.time == b.time && a.split && b.split) {
        a.twin = static_cast<int>(i + 1);
        b.twin = static_cast<int>(i);
    }
}

}  // namespace demomath
