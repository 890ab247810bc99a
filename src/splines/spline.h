// An editable function of time: control points (ms, value) evaluated with one of seven
// interpolation types and clamped to a value interval. Split pairs (two points at the same
// time) give the curve a jump at that instant.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace demomath {

// How a keyed spline goes from a point to the next: hold the point's value, a straight line,
// an S-curve (t²(3 − 2t)) or a curve that starts slow (t²). The sync editor's four kinds.
enum class KeyInterpolation : int { step = 0, linear = 1, smooth = 2, ramp = 3 };
inline constexpr int kKeyInterpolationCount = 4;
// "step", "linear", "smooth", "ramp": the words of the files and the editor.
const char* keyInterpolationName(KeyInterpolation interpolation);

struct ControlPoint {
    int time = 0;
    float value = 0.0f;
    // True for both points of a split pair.
    bool split = false;
    // Index of the other point of the pair; -1 once un-split.
    int twin = -1;
    // Towards the next point; read by keyed splines only.
    KeyInterpolation interpolation = KeyInterpolation::linear;

    bool operator==(const ControlPoint&) const = default;
};

// Interpolation types; the numbers are stored in spline files.
enum SplineType : int {
    kPiecewise = 0,
    kLinear = 1,
    kCosine = 2,
    kCubic = 3,
    kCardinal = 4,
    kHermite = 5,
    // Each point carries its own interpolation towards the next (tracks of a sync editor).
    kKeyed = 6,
};
inline constexpr int kSplineTypeCount = 7;

class Spline {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    float stiffness() const { return stiffness_; }
    void setStiffness(float stiffness) { stiffness_ = stiffness; }
    float tension() const { return tension_; }
    void setTension(float tension) { tension_ = tension; }
    float bias() const { return bias_; }
    void setBias(float bias) { bias_ = bias; }

    void setClamp(float minValue, float maxValue);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }

    int pointCount() const { return static_cast<int>(points_.size()); }
    // Out-of-range indices give the first or last point; a default point when there are none.
    ControlPoint point(int i) const;
    const std::vector<ControlPoint>& points() const { return points_; }
    bool isValidIndex(int i) const { return i >= 0 && i < pointCount(); }
    // 0 when there are no points.
    int firstTime() const;
    int lastTime() const;

    // The interpolated value at time t (ms), clamped to [minValue, maxValue] once there are
    // two points or more.
    float valueAt(int t) const;

    void addPoint(int time, float value);
    // Appends a point with all its fields as given (the file reader's way in).
    void appendPoint(const ControlPoint& point);
    // Appends many points with one sort, with the same result as appending them one by one.
    void appendPoints(const std::vector<ControlPoint>& points);
    // A split point goes together with its twin.
    void removePoint(int i);
    // Point i becomes the second of a new split pair; the first point cannot be split.
    void splitPoint(int i);
    // Removes the twin of split point i and makes i a plain point again.
    void unsplitPoint(int i);
    // Moves point i (and its twin) to `time`; returns i, or -1 for an invalid index.
    [[nodiscard]] int setTime(int i, int time);
    void setValue(int i, float value);
    // How point i goes on to the next (keyed splines).
    void setInterpolation(int i, KeyInterpolation interpolation);
    // Shifts all points so that the first lands on t (never below 0), keeping their spacing.
    void moveStartTo(int t);

private:
    // Sorts by time (stable) and links neighbouring split points at equal times as twins.
    void normalize();
    // Links points i and i+1 when they form a split pair.
    void linkPair(std::size_t i);
    // The index of the other point of split pair i when it is a direct neighbour, else -1.
    int neighbourTwin(int i) const;
    float interpolate(int t) const;
    float keyed(int t) const;
    // Segment i with t_i <= t < t_(i+1) and the fraction u of the way through it.
    void findSegment(int t, int& segment, float& u) const;
    float cubic(int segment, float u) const;
    float cardinal(int segment, float u) const;
    float hermite(int segment, float u) const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    std::string name_;
    int type_ = kLinear;
    // The spline editor's starting values.
    float stiffness_ = 0.5f;
    float tension_ = 0.0f;
    float bias_ = 0.0f;
    std::vector<ControlPoint> points_;
};

}  // namespace demomath
