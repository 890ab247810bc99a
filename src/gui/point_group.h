// The spline editor's group of selected points, as value operations on a spline with no drawing
// in them: which points a box holds, the group moved, stretched, deleted, copied and pasted. Each
// returns the spline after it and the group's indices there (points re-sort by time).
#pragma once

#include <vector>

#include "splines/spline.h"

namespace demogui {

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
