// The spline editor's edits as plain operations on a spline, with no window: a point picked near
// the pointer, moved past another and followed, removed with the selection handed on; a group
// picked by a box, moved and stretched with the points re-sorted and the group followed, deleted,
// copied and pasted; a split pair always goes whole.
#include "gui/point_group.h"

#include <gtest/gtest.h>

using demogui::PointGroupResult;
using demomath::Spline;

namespace {

// Builds a spline from (time, value) pairs. The clamp of ±100 is wide enough that a moved value
// such as 1.15 stays as it is rather than being cut at 1.
Spline line(std::initializer_list<std::pair<int, float>> points) {
    Spline spline;
    spline.setClamp(-100.0f, 100.0f);
    for (const auto& [time, value] : points) spline.addPoint(time, value);
    return spline;
}

// Flattens a spline to (time, value) pairs, so whole point lists can be compared in one
// expectation.
std::vector<std::pair<int, float>> pointsOf(const Spline& spline) {
    std::vector<std::pair<int, float>> result;
    for (const auto& p : spline.points()) result.emplace_back(p.time, p.value);
    return result;
}

using Points = std::vector<std::pair<int, float>>;

// On these axes a pixel is 8 ms and the band's 550 pixels run from 0 to 1: (x × 8, y / 550).
const demogui::SplineEditorMapping kAxes{0, 8.0f, 0, 550, 0.0f, 1.0f};

TEST(PointEdits, APointIsPickedWithinItsRadiusAndFollowedWhenMovedPastAnother) {
    const Spline s = line({{6400, 0.5f}, {7200, 0.5f}});  // drawn at (800, 275) and (900, 275)
    const struct {
        int x, y;
        int picked;
    } picks[] = {{812, 280, 0}, {840, 275, -1}, {850, 275, -1}, {880, 290, 1}, {800, 304, 0}, {800, 305, -1}};
    // The radius is 30 pixels and is exclusive. (812, 280) is 13 pixels from (800, 275), and (880,
    // 290) is 25 from (900, 275), so both pick. (800, 304) is 29 away and picks point 0, but (800,
    // 305) is exactly 30 away and picks nothing. At x 840 and 850 both points are 40 or more away.
    for (const auto& p : picks) EXPECT_EQ(demogui::nearestPoint(s, kAxes, p.x, p.y, 30), p.picked) << p.x << "," << p.y;

    Spline moved = s;
    // Moving point 0 to 8000 puts it after 7200. The return value is its new index, 1.
    EXPECT_EQ(demogui::movePoint(moved, 0, 8000, 0.75f), 1) << "past its neighbour, still the one held";
    EXPECT_EQ(pointsOf(moved), (Points{{7200, 0.5f}, {8000, 0.75f}}));
    // An index past the end gives -1.
    EXPECT_EQ(demogui::movePoint(moved, 5, 0, 0.0f), -1);
}

// In the first case the removed point at 6560 sits at x 820, 20 pixels from 6400, so that
// neighbour takes the selection. In the other cases the nearest remaining point is 100 or more
// pixels away.
TEST(PointEdits, RemovingAPointHandsTheSelectionToTheNearestOrTheNext) {
    const struct {
        const char* what;
        Points points;
        int removed;
        int selectedAfter;
    } cases[] = {
        {"a close neighbour takes it", {{6400, 0.5f}, {6560, 0.5f}, {8000, 0.5f}}, 1, 0},
        {"none close: the index names the next point", {{6400, 0.5f}, {8000, 0.5f}, {8800, 0.5f}}, 0, 0},
        {"none close after the last point: none", {{6400, 0.5f}, {8000, 0.5f}, {8800, 0.5f}}, 2, -1},
        {"the only point: none", {{6400, 0.5f}}, 0, -1},
        {"no such point", {{6400, 0.5f}}, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spline s;
        for (const auto& [time, value] : c.points) s.addPoint(time, value);
        EXPECT_EQ(demogui::removePoint(s, kAxes, c.removed, 30), c.selectedAfter);
    }
}

TEST(PointGroup, ABoxPicksThePointsInsideItEitherWayDrawn) {
    const Spline s = line({{0, 0.1f}, {1000, 0.5f}, {2000, 0.9f}, {3000, 0.5f}});
    // Time 500 to 3500 and value 0.4 to 0.6 hold points 1 and 3; point 2's value of 0.9 falls
    // outside.
    EXPECT_EQ(demogui::pointsInBox(s, 500, 3500, 0.4f, 0.6f), (std::vector<int>{1, 3}));
    EXPECT_EQ(demogui::pointsInBox(s, 3500, 500, 0.6f, 0.4f), (std::vector<int>{1, 3}));
    // No point's time lies between 100 and 900.
    EXPECT_TRUE(demogui::pointsInBox(s, 100, 900, 0.0f, 1.0f).empty());
}

// Moving {0, 1} by 2500 puts them at 2500 and 3500, among the unmoved 2000 and 3000, so they end
// up at indices 1 and 3. In the stretch about 1000 by 2, point 2 goes to 1000 + 2 × 1000 = 3000. A
// factor of -1 leaves the group at 1000, not at 0.
TEST(PointGroup, MovesAndStretchesResortThePointsAndFollowTheGroup) {
    const Spline s = line({{0, 0.1f}, {1000, 0.5f}, {2000, 0.9f}, {3000, 0.5f}});
    const struct {
        const char* what;
        PointGroupResult result;
        Points points;
        std::vector<int> selected;
    } cases[] = {
        {"moved later and higher", demogui::movedGroup(s, {1, 2}, 500, 0.25f),
         {{0, 0.1f}, {1500, 0.75f}, {2500, 1.15f}, {3000, 0.5f}}, {1, 2}},
        {"moved past a point", demogui::movedGroup(s, {0, 1}, 2500, 0.0f),
         {{2000, 0.9f}, {2500, 0.1f}, {3000, 0.5f}, {3500, 0.5f}}, {1, 3}},
        {"never before 0", demogui::movedGroup(s, {1}, -5000, 0.0f),
         {{0, 0.1f}, {0, 0.5f}, {2000, 0.9f}, {3000, 0.5f}}, {1}},
        {"stretched twice about its first", demogui::stretchedGroup(s, {1, 2}, 2.0f),
         {{0, 0.1f}, {1000, 0.5f}, {3000, 0.9f}, {3000, 0.5f}}, {1, 2}},  // equal times keep their order
        {"squeezed to its first", demogui::stretchedGroup(s, {1, 2}, -1.0f),
         {{0, 0.1f}, {1000, 0.5f}, {1000, 0.9f}, {3000, 0.5f}}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Points got = pointsOf(c.result.spline);
        // The size is asserted first so the loop below never indexes past either list.
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.points[i].first) << i;
            // Values such as 0.9 + 0.25 come from float arithmetic, so they are compared with a
            // tolerance.
            EXPECT_FLOAT_EQ(got[i].second, c.points[i].second) << i;
        }
        EXPECT_EQ(c.result.selected, c.selected);
    }
}

TEST(PointGroup, DeletedCopiedAndPastedWithTheirSpacingAndSplitPairsWhole) {
    Spline s = line({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}, {3000, 0.0f}});
    s.splitPoint(2);  // a jump at 2000: points 2 and 3
    ASSERT_EQ(s.pointCount(), 5);
    // Point 3 is the twin of point 2, so asking for {1, 3} also brings in 2.
    EXPECT_EQ(demogui::withTwins(s, {1, 3}), (std::vector<int>{1, 2, 3}));

    const auto copied = demogui::copiedGroup(s, demogui::withTwins(s, {1, 2}));
    ASSERT_EQ(copied.size(), 3u);
    // The copy is appended after the five existing points. Its first point, at 1000, lands at
    // 10000, which shifts the copy by 9000.
    const PointGroupResult pasted = demogui::pastedGroup(s, copied, 10000);
    EXPECT_EQ(pasted.selected, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(pasted.spline.point(5).time, 10000);
    EXPECT_EQ(pasted.spline.point(7).time, 11000);
    EXPECT_TRUE(pasted.spline.point(6).split && pasted.spline.point(7).split) << "the pasted jump is a pair";
    // 10999 and 1999 each sit one millisecond before their jump, so the spline has the same value
    // at both.
    EXPECT_FLOAT_EQ(pasted.spline.valueAt(10999), s.valueAt(1999));

    // Removing point 2 also removes its twin 3, leaving three points.
    const Spline kept = demogui::withoutGroup(s, demogui::withTwins(s, {2}));
    EXPECT_EQ(pointsOf(kept), (Points{{0, 0.0f}, {1000, 0.5f}, {3000, 0.0f}}));
}

}  // namespace
