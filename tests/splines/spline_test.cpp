/*
 * Checks Spline evaluation and editing through its public calls. The value tests build small
 * splines and compare valueAt for each interpolation type, for keyed points, for clamping and for
 * extreme times against numbers worked by hand. The edit tests cover sorted insertion, index
 * clamping and split pairs, whose two points name each other through their twin indices. Each case
 * starts from a fresh spline made by a helper, so no state passes between cases. The helpers call
 * setType before adding points and differ only in whether whole ControlPoints or bare time-value
 * pairs go in.
 */
#include "splines/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using demomath::ControlPoint;
using demomath::Spline;

namespace {

// Whole points go in through appendPoint, so the split flag, twin index and key interpolation
// arrive as given, which the keyed and broken-link tests rely on.
Spline withPoints(const std::vector<ControlPoint>& points, int type = demomath::kLinear) {
    Spline spline;
    spline.setType(type);
    for (const ControlPoint& p : points) spline.appendPoint(p);
    return spline;
}

// Only times and values go in, through addPoint; the expected lists elsewhere show such points
// come out unsplit with twin -1.
Spline plain(const std::vector<std::pair<int, float>>& points, int type = demomath::kLinear) {
    Spline spline;
    spline.setType(type);
    for (const auto& [time, value] : points) spline.addPoint(time, value);
    return spline;
}

// Four points whose interior values differ, so every type's formula shows.
Spline fourPoints(int type) { return plain({{0, 0.0f}, {1000, 0.5f}, {2000, 0.25f}, {3000, 1.0f}}, type); }

// (0, 0), (1000, 0.5), (2000, 1) with point 1 split.
Spline splitExample() {
    // Point 1 becomes the pair (1000, 0.7) and (1000, 0.5), each naming the other as twin, as
    // SplitMakesALinkedPairWithAJump spells out.
    Spline spline = plain({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}});
    spline.splitPoint(1);
    return spline;
}

}  // namespace

TEST(SplineValue, EachTypeAgainstHandWorkedValues) {
    struct Case {
        int type;
        float stiffness, tension, bias;
        int t;
        float expected;
    };
    // Values worked out by hand from the points 0, 0.5, 0.25, 1 at 0, 1000, 2000, 3000 ms.
    const Case cases[] = {
        {demomath::kPiecewise, 0.5f, 0, 0, -10, 0.0f},
        {demomath::kPiecewise, 0.5f, 0, 0, 1, 0.5f},  // the later point's value from just after a point
        {demomath::kPiecewise, 0.5f, 0, 0, 1000, 0.5f},
        {demomath::kPiecewise, 0.5f, 0, 0, 1500, 0.25f},
        {demomath::kPiecewise, 0.5f, 0, 0, 5000, 1.0f},
        {demomath::kLinear, 0.5f, 0, 0, 500, 0.25f},
        {demomath::kLinear, 0.5f, 0, 0, 1500, 0.375f},
        {demomath::kLinear, 0.5f, 0, 0, 2500, 0.625f},
        {demomath::kLinear, 0.5f, 0, 0, -10, 0.0f},
        {demomath::kLinear, 0.5f, 0, 0, 4000, 1.0f},
        {demomath::kCosine, 0.5f, 0, 0, 250, 0.5f * (1 - std::cos(0.25f * 3.141592f)) / 2},  // 0.0732233
        {demomath::kCosine, 0.5f, 0, 0, 1500, 0.375f},
        {demomath::kCubic, 0.5f, 0, 0, 500, 0.0f},  // first segment holds y0
        {demomath::kCubic, 0.5f, 0, 0, 1000, 0.5f},
        {demomath::kCubic, 0.5f, 0, 0, 1500, 0.34375f},
        {demomath::kCubic, 0.5f, 0, 0, 2000, 1.0f},  // last segment holds y3
        {demomath::kCubic, 0.5f, 0, 0, 2999, 1.0f},
        {demomath::kCardinal, 0.5f, 0, 0, 500, 0.234375f},  // no incoming tangent on the first segment
        {demomath::kCardinal, 0.5f, 0, 0, 1500, 0.359375f},
        {demomath::kCardinal, 0.5f, 0, 0, 2500, 0.65625f},  // no outgoing tangent on the last one
        {demomath::kCardinal, 0.0f, 0, 0, 1500, 0.375f},
        {demomath::kCardinal, 0.5f, 0, 0, -1, 0.0f},
        {demomath::kCardinal, 0.5f, 0, 0, 3000, 1.0f},
        {demomath::kHermite, 0.5f, 0.0f, 0.0f, 1500, 0.359375f},  // Catmull-Rom, as Cardinal 0.5
        {demomath::kHermite, 0.5f, 0.5f, 1.0f, 1500, 0.421875f},
        {demomath::kHermite, 0.5f, 0.5f, 1.0f, 500, 0.0f},
        {demomath::kHermite, 0.5f, 0.5f, 1.0f, 2500, 1.0f},
        {9, 0.5f, 0, 0, 1500, 0.0f},
    };
    // The cubic case at 1500 has y0..y3 = 0, 0.5, 0.25, 1 at u = 0.5, so a0..a3 = 1.25, -1.75,
    // 0.25, 0.5 give 0.15625 - 0.4375 + 0.125 + 0.5 = 0.34375; the Cardinal one matches Hermite
    // tangents 0.5 × 0.25 and 0.5 × 0.5, giving 0.25 + 0.015625 + 0.125 - 0.03125 = 0.359375, and
    // stiffness 0 gives 0.375.
    for (const Case& c : cases) {
        Spline spline = fourPoints(c.type);
        spline.setStiffness(c.stiffness);
        spline.setTension(c.tension);
        spline.setBias(c.bias);
        EXPECT_NEAR(spline.valueAt(c.t), c.expected, 1e-6) << "type " << c.type << " at " << c.t;
    }
}

// Each point of a keyed spline goes to the next its own way; at a point's own time its value
// holds, before the first and after the last the end values hold.
TEST(SplineValue, KeyedPointsEachFollowTheirOwnInterpolation) {
    using demomath::KeyInterpolation;
    Spline spline = withPoints(
        {
            {0, 0.0f, false, -1, KeyInterpolation::step},
            {1000, 1.0f, false, -1, KeyInterpolation::linear},
            {2000, 3.0f, false, -1, KeyInterpolation::smooth},
            {3000, 1.0f, false, -1, KeyInterpolation::ramp},
            {4000, 5.0f, false, -1, KeyInterpolation::step},
        },
        demomath::kKeyed);
    // The values reach 5, so without a wider range they would be cut to the 0..1 that
    // ClampAppliesFromTwoPointsOn shows a new spline uses.
    spline.setClamp(-10.0f, 10.0f);
    const struct {
        int t;
        float expected;
    } cases[] = {
        {-50, 0.0f},    {0, 0.0f},     {999, 0.0f},    // step holds until the next point
        {1000, 1.0f},   {1500, 2.0f},                  // linear
        {2000, 3.0f},   {2250, 2.6875f}, {2500, 2.0f},  // smooth: u²(3 − 2u) = 0.15625 at a quarter
        {3000, 1.0f},   {3500, 2.0f},    {3750, 3.25f}, // ramp: u² of the way
        {4000, 5.0f},   {9000, 5.0f},
    };
    // Ramp at 3750 has u = 0.75 and u² = 0.5625, so 1 + 0.5625 × 4 = 3.25; smooth at 2250 moves
    // from 3 by 0.15625 × (1 - 3) to 2.6875.
    for (const auto& c : cases) EXPECT_NEAR(spline.valueAt(c.t), c.expected, 1e-6) << "at " << c.t;
}

TEST(SplineValue, FewerThanFourPointsHoldTheFirstValueForCurvedTypes) {
    for (int type : {demomath::kCubic, demomath::kCardinal, demomath::kHermite}) {
        // Three points are fewer than these types need, so every time, before, inside and after
        // the range, gives the first value 0.25.
        const Spline spline = plain({{0, 0.25f}, {1000, 1.0f}, {2000, 0.0f}}, type);
        for (int t : {-5, 500, 1500, 2500}) EXPECT_EQ(spline.valueAt(t), 0.25f) << type << " " << t;
    }
}

TEST(SplineValue, ClampAppliesFromTwoPointsOn) {
    Spline empty;
    empty.setClamp(0.5f, 1.0f);
    // An empty spline gives 0 despite its clamp range of 0.5..1, and a single point gives its own
    // 5 unclamped.
    EXPECT_EQ(empty.valueAt(0), 0.0f);

    Spline single = plain({{0, 5.0f}});
    EXPECT_EQ(single.valueAt(100), 5.0f);

    Spline loud = plain({{0, -2.0f}, {1000, 5.0f}});
    // A new spline clamps to 0..1, so -2 comes out as 0 and 5 as 1.
    EXPECT_EQ(loud.valueAt(0), 0.0f);
    EXPECT_EQ(loud.valueAt(1000), 1.0f);
    loud.setClamp(-100, 100);
    EXPECT_EQ(loud.valueAt(1000), 5.0f);
    EXPECT_FLOAT_EQ(loud.valueAt(500), 1.5f);
    loud.setType(42);
    loud.setClamp(0.25f, 1.0f);
    EXPECT_EQ(loud.valueAt(500), 0.25f);  // an unknown type gives 0, which is clamped too
}

TEST(SplineValue, TimesFarApartDoNotOverflow) {
    // The span is 4,000,000,000 ms, beyond a 32-bit int, yet 0 lies halfway and 1,000,000,000
    // three quarters of the way, so 0.5 and 0.75 must come out.
    const Spline spline = plain({{-2'000'000'000, 0.0f}, {2'000'000'000, 1.0f}});
    EXPECT_NEAR(spline.valueAt(0), 0.5f, 1e-6);
    EXPECT_NEAR(spline.valueAt(1'000'000'000), 0.75f, 1e-6);
}

// addPoint and appendPoint both insert by time: the second point at 1000 goes after the first, and
// the point appended last still lands at 500.
TEST(SplineEdit, PointsStaySortedWithEqualTimesInInsertionOrder) {
    Spline spline;
    spline.addPoint(2000, 0.2f);
    spline.addPoint(0, 0.0f);
    spline.addPoint(1000, 0.1f);
    spline.addPoint(1000, 0.3f);
    spline.appendPoint({500, 0.9f, false, -1});
    std::vector<std::pair<int, float>> seen;
    for (const ControlPoint& p : spline.points()) seen.emplace_back(p.time, p.value);
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, float>>{{0, 0.0f}, {500, 0.9f}, {1000, 0.1f}, {1000, 0.3f}, {2000, 0.2f}}));
    EXPECT_EQ(spline.firstTime(), 0);
    EXPECT_EQ(spline.lastTime(), 2000);
}

TEST(SplineEdit, PointAccessClampsTheIndex) {
    const Spline spline = plain({{0, 0.0f}, {1000, 1.0f}});
    // An index below 0 gives the first point and one past the end gives the last, while
    // isValidIndex still calls both invalid; an empty spline gives a default ControlPoint and 0
    // for both end times.
    EXPECT_EQ(spline.point(-3).time, 0);
    EXPECT_EQ(spline.point(2).time, 1000);
    EXPECT_FALSE(spline.isValidIndex(2));
    EXPECT_FALSE(spline.isValidIndex(-1));
    const Spline empty;
    EXPECT_EQ(empty.point(0), ControlPoint{});
    EXPECT_FALSE(empty.isValidIndex(0));
    EXPECT_EQ(empty.firstTime(), 0);
    EXPECT_EQ(empty.lastTime(), 0);
}

TEST(SplineEdit, SplitMakesALinkedPairWithAJump) {
    const Spline spline = splitExample();
    const std::vector<ControlPoint> expected{
        {0, 0.0f, false, -1}, {1000, 0.7f, true, 2}, {1000, 0.5f, true, 1}, {2000, 1.0f, false, -1}};
    EXPECT_EQ(spline.points(), expected);
    // At the pair's time the first point of the pair, 0.7, holds; a millisecond later the curve
    // runs on from the second point's 0.5 toward 1.0, reaching 0.5005 linearly.
    EXPECT_FLOAT_EQ(spline.valueAt(1000), 0.7f);
    EXPECT_GT(spline.valueAt(1001), 0.5f);
    EXPECT_LT(spline.valueAt(1001), 0.501f);
}

TEST(SplineEdit, SplitIgnoresTheFirstPointAndInvalidIndices) {
    // The first point and the out-of-range -1 and 3 are left alone: the count stays 3 and no split
    // flag gets set.
    for (int i : {-1, 0, 3}) {
        Spline spline = plain({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}});
        spline.splitPoint(i);
        EXPECT_EQ(spline.pointCount(), 3) << i;
        for (const ControlPoint& p : spline.points()) EXPECT_FALSE(p.split);
    }
}

TEST(SplineEdit, CurvedTypesNeverPickTheZeroLengthSegmentOfAPair) {
    Spline spline = plain({{0, 0.0f}, {1000, 0.2f}, {2000, 0.4f}, {3000, 0.6f}, {4000, 0.8f}}, demomath::kCubic);
    spline.splitPoint(2);  // (2000, 0.6) and (2000, 0.4)
    // Segment 3 runs from the second point of the pair, 2000 ms, to 3000 ms.
    // y0..y3 = 0.6, 0.4, 0.6, 0.8 at u = 0.5: a0 = 0, a1 = 0.2, a2 = 0 -> 0.2 * 0.25 + 0.4.
    EXPECT_NEAR(spline.valueAt(2500), 0.45f, 1e-6);
    // At 2000 the segment that starts at the pair's second point is at u = 0, so its y1 of 0.4
    // comes out rather than the first point's 0.6.
    EXPECT_NEAR(spline.valueAt(2000), 0.4f, 1e-6);
}

TEST(SplineEdit, RemovingEitherPointOfAPairRemovesBoth) {
    for (int i : {1, 2}) {
        Spline spline = splitExample();
        spline.removePoint(i);
        const std::vector<ControlPoint> expected{{0, 0.0f, false, -1}, {2000, 1.0f, false, -1}};
        EXPECT_EQ(spline.points(), expected) << i;
    }
}

TEST(SplineEdit, RemovingPlainPointsAndInvalidIndices) {
    Spline spline = plain({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}});
    // Out-of-range indices leave all three points; removing index 1 moves the 2000 point down to
    // index 1, and removing from an empty spline does nothing.
    spline.removePoint(-1);
    spline.removePoint(3);
    EXPECT_EQ(spline.pointCount(), 3);
    spline.removePoint(1);
    EXPECT_EQ(spline.point(1).time, 2000);
    spline.removePoint(0);
    spline.removePoint(0);
    EXPECT_EQ(spline.pointCount(), 0);
    spline.removePoint(0);
    EXPECT_EQ(spline.pointCount(), 0);
}

TEST(SplineEdit, UnsplitKeepsThePointAskedForAndDropsItsTwin) {
    struct Case {
        int index;
        float kept;
    };
    // Index 1 keeps 0.7 and index 2 keeps 0.5; either way the kept point loses its split flag and
    // twin link, and three points remain.
    for (const Case c : {Case{1, 0.7f}, Case{2, 0.5f}}) {
        Spline spline = splitExample();
        spline.unsplitPoint(c.index);
        const std::vector<ControlPoint> expected{
            {0, 0.0f, false, -1}, {1000, c.kept, false, -1}, {2000, 1.0f, false, -1}};
        EXPECT_EQ(spline.points(), expected) << c.index;
    }
    Spline spline = splitExample();
    spline.unsplitPoint(0);  // not split: nothing happens
    spline.unsplitPoint(7);
    EXPECT_EQ(spline.points(), splitExample().points());
}

TEST(SplineEdit, SetTimeMovesTheTwinAndReturnsTheOldIndex) {
    Spline spline = splitExample();
    // Moving index 2 to 3000 takes its twin along, both sort after the 2000 point with links
    // rewritten to 3 and 2, and the call returns the index the point had before the move.
    EXPECT_EQ(spline.setTime(2, 3000), 2);
    const std::vector<ControlPoint> expected{
        {0, 0.0f, false, -1}, {2000, 1.0f, false, -1}, {3000, 0.7f, true, 3}, {3000, 0.5f, true, 2}};
    EXPECT_EQ(spline.points(), expected);
    // Invalid indices return -1 and move nothing; setValue on index 9 is likewise ignored.
    EXPECT_EQ(spline.setTime(4, 10), -1);
    EXPECT_EQ(spline.setTime(-1, 10), -1);
    EXPECT_EQ(spline.points(), expected);

    spline.setValue(1, 0.3f);
    spline.setValue(9, 0.9f);
    EXPECT_EQ(spline.point(1).value, 0.3f);
}

TEST(SplineEdit, MoveStartKeepsSpacingAndNeverGoesBelowZero) {
    struct Case {
        int target, first, second;
    };
    // Every time shifts by the same amount, so the 300 ms gap stays, and a target of -500 is
    // raised to 0.
    for (const Case c : {Case{-500, 0, 300}, Case{1000, 1000, 1300}, Case{200, 200, 500}}) {
        Spline spline = plain({{200, 0.0f}, {500, 1.0f}});
        spline.moveStartTo(c.target);
        EXPECT_EQ(spline.firstTime(), c.first) << c.target;
        EXPECT_EQ(spline.lastTime(), c.second) << c.target;
    }
    Spline empty;
    empty.moveStartTo(100);
    EXPECT_EQ(empty.pointCount(), 0);
}

// A file can link a split point to anything. Edits then treat only a direct neighbour as its
// pair and never reach outside the array (the sanitizer build catches any stray index).
TEST(SplineEdit, BrokenTwinLinksStayInsideThePoints) {
    struct Case {
        const char* what;
        int index, twin;
    };
    const Case cases[] = {
        {"first point linked before the array", 0, -1},
        {"last point linked past the array", 2, 3},
        {"link to a far point", 0, 2},
        {"link far out", 1, 1000},
        {"link to itself", 1, 1},
    };
    // Each case gives one point of a plain three-point spline a bad link; removing, unsplitting
    // and moving then act on that point alone, so only one point goes, its flag and link clear,
    // exactly one point reaches 1500, and the point at the far end keeps its value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ControlPoint> points{{0, 0.0f, false, -1}, {1000, 0.5f, false, -1}, {2000, 1.0f, false, -1}};
        points[c.index].split = true;
        points[c.index].twin = c.twin;
        const float untouched = points[c.index == 0 ? 2 : 0].value;

        Spline removed = withPoints(points);
        removed.removePoint(c.index);
        EXPECT_EQ(removed.pointCount(), 2);

        Spline unsplit = withPoints(points);
        unsplit.unsplitPoint(c.index);
        EXPECT_EQ(unsplit.pointCount(), 3);
        EXPECT_FALSE(unsplit.point(c.index).split);
        EXPECT_EQ(unsplit.point(c.index).twin, -1);

        Spline moved = withPoints(points);
        EXPECT_EQ(moved.setTime(c.index, 1500), c.index);
        EXPECT_EQ(moved.pointCount(), 3);
        int at1500 = 0;
        for (const ControlPoint& p : moved.points()) at1500 += p.time == 1500;
        EXPECT_EQ(at1500, 1);
        EXPECT_EQ(moved.point(c.index == 0 ? 2 : 0).value, untouched);
    }
}

TEST(SplineEdit, AppendedSplitNeighboursAtEqualTimesAreRelinked) {
    // Stale twins from a file are corrected once the pair sits side by side.
    const Spline spline = withPoints({{1000, 0.2f, true, 7}, {0, 0.0f, false, -1}, {1000, 0.1f, true, -1}});
    const std::vector<ControlPoint> expected{{0, 0.0f, false, -1}, {1000, 0.2f, true, 2}, {1000, 0.1f, true, 1}};
    EXPECT_EQ(spline.points(), expected);
}
