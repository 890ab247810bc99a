/*
 * Holds the spline edits the curve editor needs, made on plain splines and index lists: picking
 * the point nearest a pixel position, moving one point, removing one, selecting by box and by
 * split pairs, and moving, stretching, deleting, copying and pasting a group. The group operations
 * rebuild the whole spline through rebuilt, which keeps the points sorted by time and reports
 * where the chosen points ended up, so a selection stays valid after points pass each other.
 */
#include "gui/point_group.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace demogui {
namespace {

using demomath::ControlPoint;
using demomath::Spline;

bool holds(const std::vector<int>& selected, int index) {
    return std::find(selected.begin(), selected.end(), index) != selected.end();
}

int clampedTime(std::int64_t t) {
    // A group pushed before zero stops at 0, and the 64-bit sum keeps the addition from
    // overflowing before the clamp.
    return static_cast<int>(std::clamp<std::int64_t>(t, 0, std::numeric_limits<int>::max()));
}

// The spline with these points (each marked chosen or not), sorted by time as a spline keeps
// them, and where the chosen ones landed.
PointGroupResult rebuilt(const Spline& shape, std::vector<std::pair<ControlPoint, bool>> points) {
    // A stable sort keeps points with the same time, such as the two halves of a split, in their
    // old order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    PointGroupResult result{shape, {}};
    while (result.spline.pointCount() > 0) result.spline.removePoint(result.spline.pointCount() - 1);
    std::vector<ControlPoint> sorted;
    for (std::size_t i = 0; i < points.size(); ++i) {
        sorted.push_back(points[i].first);
        // The chosen flags travel with the points through the sort, so the indices recorded here
        // are positions after sorting.
        if (points[i].second) result.selected.push_back(static_cast<int>(i));
    }
    result.spline.appendPoints(sorted);
    return result;
}

}  // namespace

int nearestPoint(const Spline& spline, const SplineEditorMapping& axes, int px, int py, int radius) {
    int nearest = -1;
    // The distances are squared in 64-bit, so large pixel offsets cannot overflow. The comparison
    // is strict, so a point exactly at the radius is not hit, and on a tie the lower index wins.
    // The result is -1 when nothing lies within reach.
    std::int64_t best = static_cast<std::int64_t>(radius) * radius;
    for (int j = 0; j < spline.pointCount(); ++j) {
        const ControlPoint& p = spline.points()[static_cast<std::size_t>(j)];
        const std::int64_t dx = std::llabs(static_cast<std::int64_t>(axes.timeToX(p.time)) - px);
        const std::int64_t dy = std::llabs(static_cast<std::int64_t>(axes.valueToY(p.value)) - py);
        const std::int64_t d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            nearest = j;
        }
    }
    return nearest;
}

int movePoint(Spline& spline, int index, int time, float value) {
    if (!spline.isValidIndex(index)) return -1;
    const ControlPoint before = spline.point(index);
    (void)spline.setTime(index, time);
    int follow = index;
    // The point may sit at another index after its time changes, so it is found again by its new
    // time, old value and split flag. When nothing matches, the old index is used.
    for (int j = 0; j < spline.pointCount(); ++j) {
        const ControlPoint& p = spline.points()[static_cast<std::size_t>(j)];
        const bool same = p.time == time && p.value == before.value && p.split == before.split;
        if (same && (follow == index || std::abs(j - index) < std::abs(follow - index))) follow = j;
    }
    spline.setValue(follow, value);
    return follow;
}

int removePoint(Spline& spline, const SplineEditorMapping& axes, int index, int radius) {
    if (!spline.isValidIndex(index)) return -1;
    const ControlPoint removed = spline.point(index);
    spline.removePoint(index);
    // After the removal, the selection moves to the point nearest where the removed one was.
    // Failing that it stays at the same index, which now holds the next point, or becomes -1, for
    // example when the last of three points was removed with nothing nearby.
    const int nearest = nearestPoint(spline, axes, axes.timeToX(removed.time), axes.valueToY(removed.value), radius);
    const int selected = nearest >= 0 ? nearest : index;
    return spline.isValidIndex(selected) ? selected : -1;
}

std::vector<int> pointsInBox(const Spline& spline, int t0, int t1, float v0, float v1) {
    std::vector<int> inside;
    // The box's corners can come in either order, and its edges count as inside.
    const auto [tLow, tHigh] = std::minmax(t0, t1);
    const auto [vLow, vHigh] = std::minmax(v0, v1);
    for (int i = 0; i < spline.pointCount(); ++i) {
        const ControlPoint& p = spline.points()[static_cast<std::size_t>(i)];
        if (p.time >= tLow && p.time <= tHigh && p.value >= vLow && p.value <= vHigh) inside.push_back(i);
    }
    return inside;
}

std::vector<int> withTwins(const Spline& spline, std::vector<int> selected) {
    const std::vector<int> given = selected;
    for (int i : given) {
        for (int j : {i - 1, i + 1}) {
            // A split is two adjacent points at the same time, both marked split; selecting either
            // half brings in its twin. Only the indices given are checked, and duplicates among
            // them are kept.
            const bool pair = spline.isValidIndex(i) && spline.isValidIndex(j) && spline.point(i).split &&
                              spline.point(j).split && spline.point(i).time == spline.point(j).time;
            if (pair && !holds(selected, j)) selected.push_back(j);
        }
    }
    // The result is sorted, so front() is the earliest selected point for the stretch and copy
    // below.
    std::sort(selected.begin(), selected.end());
    return selected;
}

PointGroupResult movedGroup(const Spline& from, const std::vector<int>& selected, int dt, float dv) {
    std::vector<std::pair<ControlPoint, bool>> points;
    for (int i = 0; i < from.pointCount(); ++i) {
        ControlPoint p = from.point(i);
        const bool chosen = holds(selected, i);
        if (chosen) {
            p.time = clampedTime(static_cast<std::int64_t>(p.time) + dt);
            p.value += dv;
        }
        points.emplace_back(p, chosen);
    }
    return rebuilt(from, std::move(points));
}

PointGroupResult stretchedGroup(const Spline& from, const std::vector<int>& selected, float factor) {
    if (selected.empty()) return {from, {}};
    // The stretch is anchored at the first selected point: with an anchor of 1000 and a factor of
    // 2, a point at 1500 moves to 2000. A negative factor counts as 0 and collapses the group onto
    // the anchor.
    const int first = from.point(selected.front()).time;
    const double scale = std::max(0.0, static_cast<double>(factor));
    std::vector<std::pair<ControlPoint, bool>> points;
    for (int i = 0; i < from.pointCount(); ++i) {
        ControlPoint p = from.point(i);
        const bool chosen = holds(selected, i);
        if (chosen) p.time = clampedTime(first + std::llround((p.time - first) * scale));
        points.emplace_back(p, chosen);
    }
    return rebuilt(from, std::move(points));
}

Spline withoutGroup(const Spline& from, const std::vector<int>& selected) {
    std::vector<std::pair<ControlPoint, bool>> points;
    for (int i = 0; i < from.pointCount(); ++i) {
        if (!holds(selected, i)) points.emplace_back(from.point(i), false);
    }
    return rebuilt(from, std::move(points)).spline;
}

std::vector<ControlPoint> copiedGroup(const Spline& from, const std::vector<int>& selected) {
    std::vector<ControlPoint> copied;
    if (selected.empty()) return copied;
    const int first = from.point(selected.front()).time;
    for (int i : selected) {
        ControlPoint p = from.point(i);
        // The times are stored relative to the first selected point: points at 1000 and 1200 are
        // copied as 0 and 200.
        p.time -= first;
        copied.push_back(p);
    }
    return copied;
}

PointGroupResult pastedGroup(const Spline& into, const std::vector<ControlPoint>& copied, int timeMs) {
    std::vector<std::pair<ControlPoint, bool>> points;
    for (int i = 0; i < into.pointCount(); ++i) points.emplace_back(into.point(i), false);
    for (ControlPoint p : copied) {
        // The pasted points are offset by timeMs and marked chosen, so the result's selection is
        // exactly the pasted points.
        p.time = clampedTime(static_cast<std::int64_t>(timeMs) + p.time);
        points.emplace_back(p, true);
    }
    return rebuilt(into, std::move(points));
}

}  // namespace demogui
