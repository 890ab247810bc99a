// The spline editor's edits as value operations on a spline with no drawing in them: the point
// nearest the pointer, one point moved or removed with the selection following it, and the group
// of selected points: which points a box holds, the group moved, stretched, deleted, copied and
// pasted. The group operations return the spline after them and the group's indices there
// (points re-sort by time).
#pragma once

#include <vector>

#include "gui/spline_editor_mapping.h"
#include "splines/spline.h"

namespace demogui {

// The point drawn nearest (px, py) on these axes, strictly within `radius` pixels; -1 when none.
// Of points equally near, the first.
int nearestPoint(const demomath::Spline& spline, const SplineEditorMapping& axes, int px, int py, int radius);
// Point `index` (and its twin) moved to (time, value); the index it has afterwards: moving past
// a neighbour re-sorts the points, and the one moved is followed, not whatever took its place.
int movePoint(demomath::Spline& spline, int index, int time, float value);
// Point `index` removed; the selection after it: the remaining point drawn nearest where it was
// (within `radius`), else the same index (now the point that followed), else -1.
int removePoint(demomath::Spline& spline, const SplineEditorMapping& axes, int index, int radius);

struct PointGroupResult {
    demomath::Spline spline;
    std::vector<int> selected;  // sorted
};

// The points with time in [t0, t1] and value between v0 and v1 (either order), sorted.
std::vector<int> pointsInBox(const demomath::Spline& spline, int t0, int t1, float v0, float v1);
// The group with the other point of each split pair it holds half of: a jump moves whole.
std::vector<int> withTwins(const demomath::Spline& spline, std::vector<int> selected);
// The group's points moved by dt (never below time 0) and dv.
PointGroupResult movedGroup(const demomath::Spline& from, const std::vector<int>& selected, int dt, float dv);
// The group's times stretched about its first point by `factor` (at least 0).
PointGroupResult stretchedGroup(const demomath::Spline& from, const std::vector<int>& selected, float factor);
demomath::Spline withoutGroup(const demomath::Spline& from, const std::vector<int>& selected);
// The group's points with times from its first point, for pasting.
std::vector<demomath::ControlPoint> copiedGroup(const demomath::Spline& from, const std::vector<int>& selected);
// The copied points added with their first at `timeMs`, keeping their spacing; they are the group.
PointGroupResult pastedGroup(const demomath::Spline& into, const std::vector<demomath::ControlPoint>& copied,
                             int timeMs);

}  // namespace demogui
