/*
 * Converts between sync-editor tracks and splines. A track becomes a keyed spline with one point
 * per key, each key's row turned into a time in milliseconds. A spline becomes a track with one
 * key per point, each at its nearest row. The interpolation is taken from the point for keyed
 * splines and from the spline type for the others. Times and rows that do not fit the target
 * integer type are clamped, not wrapped.
 */
#include "splines/sync_track_splines.h"

#include <cmath>
#include <limits>

#include "splines/spline_values.h"

namespace demomath {
namespace {

using democore::rocket::Interpolation;

KeyInterpolation asKeyInterpolation(Interpolation interpolation) {
    // A plain numeric cast: the two interpolation enums must number their kinds in the same order.
    return static_cast<KeyInterpolation>(static_cast<int>(interpolation));
}

Interpolation nearestKind(const Spline& spline, const ControlPoint& point) {
    switch (spline.type()) {
        // The same numbering rule as asKeyInterpolation, in the other direction.
        case kKeyed: return static_cast<Interpolation>(static_cast<int>(point.interpolation));
        case kPiecewise: return Interpolation::step;
        case kLinear: return Interpolation::linear;
        // Every type not listed above plays as smooth, including any unknown type number.
        default: return Interpolation::smooth;
    }
}

std::uint32_t nearestRow(int timeMs, const democore::rocket::RowTiming& timing) {
    // Rounded to the nearest row, with halves rounded away from zero: 2.5 becomes row 3.
    const double row = std::round(timing.rowAt(timeMs));
    // Written as !(row > 0) so that zero, negative rows and NaN all go to row 0.
    if (!(row > 0)) return 0;
    // Rows beyond the 32-bit range are held at its maximum.
    return row >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(row);
}

int timeOfRow(std::uint32_t row, const democore::rocket::RowTiming& timing) {
    const long long ms = timing.timeMsAt(row);
    // Only the upper end is clamped; times above the int range become the int maximum.
    return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

}  // namespace

Spline splineFromTrack(const std::string& name, const democore::rocket::Track& track,
                       const democore::rocket::RowTiming& timing) {
    Spline spline = unclampedSpline(name);
    spline.setType(kKeyed);
    std::vector<ControlPoint> points;
    points.reserve(track.keys().size());
    for (const democore::rocket::Key& key : track.keys()) {
        ControlPoint point;
        point.time = timeOfRow(key.row, timing);
        point.value = key.value;
        point.interpolation = asKeyInterpolation(key.interpolation);
        points.push_back(point);
    }
    spline.appendPoints(points);
    return spline;
}

democore::rocket::Track trackFromSpline(const Spline& spline, const democore::rocket::RowTiming& timing) {
    democore::rocket::Track track;
    for (const ControlPoint& point : spline.points()) {
        // The loop stops at the first key that setKey refuses, and the points after it get no key.
        if (!track.setKey({nearestRow(point.time, timing), point.value, nearestKind(spline, point)})) break;
    }
    return track;
}

}  // namespace demomath
