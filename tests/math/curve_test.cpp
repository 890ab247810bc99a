/*
 * Checks the three curve kinds over t from 0 to 1. Each expects t outside that range, or NaN, to
 * give the origin. Bezier and Catmull-Rom curves take points through addPoint and only evaluate
 * them after finalize, while the linear curve evaluates straight from addPoint. The Catmull-Rom
 * tests also cover reversing, cloning, copying and resampling to evenly spaced points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "math/curve_bezier.h"
#include "math/curve_catmull_rom.h"
#include "math/curve_linear.h"

using demomath::BezierCurve;
using demomath::CatmullRomCurve;
using demomath::LinearCurve;

namespace {

// Compares each component on its own with an absolute tolerance, so large coordinates get no extra
// slack.
void expectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Finalizes before returning, because a Catmull-Rom curve with points added but not finalized
// still evaluates to the origin.
CatmullRomCurve catmullRom(const std::vector<Vector3>& points) {
    CatmullRomCurve curve;
    for (const Vector3& p : points) curve.addPoint(p);
    curve.finalize();
    return curve;
}

// NaN fails every range comparison, so the cases expect it to land on the origin like an
// out-of-range t.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// Three points make two segments, each taking half of t. For t = 0.75 (segment 1, u = 0.5), y is
// 3/8 · 1 + 3/8 · (-1) = 0, so the handles cancel and the curve sits on the axis.
TEST(BezierCurve, EvaluatesSegmentsWithTheirHandles) {
    BezierCurve curve;
    curve.addPoint({0, 0, 0}, {0, 1, 0});
    curve.addPoint({1, 0, 0}, {1, 1, 0});
    curve.addPoint({2, 0, 0}, {2, -1, 0});
    curve.finalize();
    struct Case {
        float t;
        Vector3 expected;
    };
    // Segment 0 at u = 0.5: P0/8 + 3 H0/8 + 3 H1/8 + P1/8; segment 1 has H1 = (1, 1, 0), H2 = (2, -1, 0).
    const Case cases[] = {
        {0.0f, {0, 0, 0}}, {0.25f, {0.5f, 0.75f, 0}}, {0.5f, {1, 0, 0}},  {0.75f, {1.5f, 0, 0}},
        {1.0f, {2, 0, 0}}, {-0.01f, {0, 0, 0}},       {1.01f, {0, 0, 0}}, {kNaN, {0, 0, 0}},
    };
    // SCOPED_TRACE tags any failure with its t, since the cases share one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectNear(curve.evaluate(c.t), c.expected);
    }
}

// With P0 = H0 = 0 and H1 = P1 = 1 on x, u = 0.5 gives 3/8 + 1/8 = 0.5, the midpoint.
TEST(BezierCurve, HandlesOnThePointsGiveAStraightLine) {
    BezierCurve curve;
    curve.addPoint({0, 0, 0}, {0, 0, 0});
    curve.addPoint({1, 0, 0}, {1, 0, 0});
    curve.finalize();
    expectNear(curve.evaluate(0.5f), {0.5f, 0, 0});
}

// A single finalized point is returned for every t. The second finalize has nothing staged, so it
// leaves zero points and the origin.
TEST(BezierCurve, FinalizeEmptiesTheStagingAndSmallCurvesAreSafe) {
    BezierCurve curve;
    expectNear(curve.evaluate(0.5f), {0, 0, 0});  // nothing finalised yet
    curve.addPoint({3, 4, 5}, {9, 9, 9});
    curve.finalize();
    EXPECT_EQ(curve.pointCount(), 1);
    expectNear(curve.evaluate(0.3f), {3, 4, 5});
    expectNear(curve.evaluate(1.0f), {3, 4, 5});
    curve.finalize();  // the staging lists were emptied by the first finalize
    EXPECT_EQ(curve.pointCount(), 0);
    expectNear(curve.evaluate(1.0f), {0, 0, 0});
}

// With four points, the only segment runs from point 1 to point 2. The outer points only shape the
// tangents, so t = 0 and t = 1 land on the inner points.
TEST(CatmullRomCurve, PassesThroughTheInnerPoints) {
    const CatmullRomCurve line = catmullRom({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    expectNear(line.evaluate(0.0f), {0, 0, 0});
    expectNear(line.evaluate(0.5f), {0.5f, 0, 0});
    expectNear(line.evaluate(1.0f), {1, 0, 0});

    // x: 0, 1, 2, 5 at u = 0.5: 0.5 * (2 + 2 * 0.5 + (-2) * 0.25 + 2 * 0.125) = 1.375.
    const CatmullRomCurve bent = catmullRom({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}});
    expectNear(bent.evaluate(0.5f), {1.375f, 0, 0});

    // Five points: t = 0.75 is the middle of the second segment (points 1..4).
    const CatmullRomCurve five = catmullRom({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}});
    // Segment 1 uses points 1 to 4 (x 0, 1, 2, 5), the same as the bent case, so its midpoint
    // repeats 1.375.
    expectNear(five.evaluate(0.75f), {1.375f, 0, 0});
    expectNear(five.evaluate(1.0f), {2, 0, 0});
    // The float just below 1 still falls in the last segment, near its end, within the tolerance.
    expectNear(five.evaluate(std::nextafter(1.0f, 0.0f)), {2, 0, 0});
}

// Three points form no segment. Four points outside [0, 1] or NaN, and a curve never finalized,
// all give the origin.
TEST(CatmullRomCurve, TooFewPointsOrOutsideTheRangeGiveTheOrigin) {
    const CatmullRomCurve three = catmullRom({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    for (float t : {0.0f, 0.5f, 1.0f}) expectNear(three.evaluate(t), {0, 0, 0});
    const CatmullRomCurve four = catmullRom({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
    for (float t : {-0.5f, 1.5f, kNaN}) expectNear(four.evaluate(t), {0, 0, 0});
    CatmullRomCurve unfinished;
    unfinished.addPoint({1, 1, 1});
    expectNear(unfinished.evaluate(0.5f), {0, 0, 0});
}

// After reversing, t = 0 lands on (2, 1, 0), the first inner point of the reversed list, not on
// the end point (3, 3, 0).
TEST(CatmullRomCurve, ReverseCopyAndClone) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 3, 0}};
    CatmullRomCurve curve = catmullRom(points);
    const auto clone = curve.clone();
    curve.reverse();
    EXPECT_EQ(curve.points(), (std::vector<Vector3>{{3, 3, 0}, {2, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
    expectNear(curve.evaluate(0.0f), {2, 1, 0});
    EXPECT_EQ(clone->points(), points);  // the clone owns its own copy
    curve.reverse();
    EXPECT_EQ(curve.points(), points);

    // copyFrom must take its own copy, because reversing the source afterwards leaves the copy in
    // its original order.
    CatmullRomCurve copy;
    copy.copyFrom(curve);
    curve.reverse();
    EXPECT_EQ(copy.points(), points);
    CatmullRomCurve empty;
    empty.reverse();
    EXPECT_EQ(empty.pointCount(), 0);
}

// The path is 1 long (x 0 to 1), so five points should be 0.2 apart, at x 0.2, 0.4, 0.6, 0.8 and
// 1.0.
TEST(CatmullRomCurve, ResampleSpacesPointsEvenlyAlongTheCurve) {
    // The curve runs forward along x through 0, 0.3 and 1: x is its arc length, and its speed over t
    // differs between the two segments, so evenly spread t would not give even spacing.
    CatmullRomCurve curve = catmullRom({{-1, 0, 0}, {0, 0, 0}, {0.3f, 0, 0}, {1, 0, 0}, {1.7f, 0, 0}});
    curve.resample(5, 1000);
    ASSERT_EQ(curve.pointCount(), 5);
    const std::vector<Vector3>& p = curve.points();
    const float spacing = p[1].x - p[0].x;
    EXPECT_NEAR(p[0].x, spacing, 0.01f);  // the first new point is one spacing along
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(p[i].x - p[i - 1].x, spacing, 0.01f) << i;
    EXPECT_NEAR(p[4].x, 1.0f, 0.01f);  // and the last one at the end of the curve
    for (const Vector3& q : p) EXPECT_EQ(q.y, 0.0f);
}

// Each case expects the points to come through unchanged: a count of zero, fewer than four points,
// a curve of zero length, a negative count and a zero second argument.
TEST(CatmullRomCurve, ResampleKeepsTheCountForZeroAndLeavesDegenerateCurves) {
    CatmullRomCurve curve = catmullRom({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    curve.resample(0, 500);
    EXPECT_EQ(curve.pointCount(), 6);

    const std::vector<Vector3> few{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    CatmullRomCurve tooFew = catmullRom(few);
    tooFew.resample(10, 100);
    EXPECT_EQ(tooFew.points(), few);

    const std::vector<Vector3> still{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    CatmullRomCurve noLength = catmullRom(still);
    noLength.resample(10, 100);
    EXPECT_EQ(noLength.points(), still);

    CatmullRomCurve badArguments = catmullRom(still);
    badArguments.resample(-3, 100);
    badArguments.resample(4, 0);
    EXPECT_EQ(badArguments.points(), still);
}

// Two segments each take half of t. For t = 0.75, the point is halfway from (1, 0, 0) to (1, 2,
// 0), which is (1, 1, 0).
TEST(LinearCurve, InterpolatesStraightBetweenPoints) {
    LinearCurve curve;
    curve.addPoint({0, 0, 0});
    curve.addPoint({1, 0, 0});
    curve.addPoint({1, 2, 0});
    struct Case {
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0}}, {0.25f, {0.5f, 0, 0}}, {0.5f, {1, 0, 0}}, {0.75f, {1, 1, 0}},
        {1.0f, {1, 2, 0}}, {-0.1f, {0, 0, 0}},    {1.1f, {0, 0, 0}}, {kNaN, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectNear(curve.evaluate(c.t), c.expected);
    }
}

// No finalize is needed. An empty curve gives the origin and a single point gives itself for any
// t.
TEST(LinearCurve, EmptyAndSinglePointCurves) {
    LinearCurve curve;
    expectNear(curve.evaluate(0.5f), {0, 0, 0});
    curve.addPoint({2, 3, 4});
    expectNear(curve.evaluate(0.0f), {2, 3, 4});
    expectNear(curve.evaluate(0.7f), {2, 3, 4});
}
