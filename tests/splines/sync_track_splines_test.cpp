// A sync editor's track as a keyed spline and back: the spline plays the track's values at every
// time, each key's interpolation kept; a keyed spline gives its keys back exactly, and splines of
// the other types take the editor's nearest kind.
#include "splines/sync_track_splines.h"

#include <gtest/gtest.h>

#include <vector>

using namespace democore;
using demomath::Spline;

namespace {

// 150 beats a minute at 8 rows a beat: 50 ms a row.
const rocket::RowTiming kTiming{150, 8};

rocket::Track track(const std::vector<rocket::Key>& keys) {
    rocket::Track t;
    for (const rocket::Key& key : keys) EXPECT_TRUE(t.setKey(key));
    return t;
}

const rocket::Track kEveryKind = track({
    {4, 0.5f, rocket::Interpolation::step},
    {10, 2.0f, rocket::Interpolation::linear},
    {20, -1.0f, rocket::Interpolation::smooth},
    {36, 4.0f, rocket::Interpolation::ramp},
    {50, 0.25f, rocket::Interpolation::step},
});

}  // namespace

TEST(SyncTrackSplines, ATrackAsASplinePlaysTheTracksValues) {
    const Spline spline = demomath::splineFromTrack("glow", kEveryKind, kTiming);
    EXPECT_EQ(spline.name(), "glow");
    EXPECT_EQ(spline.type(), demomath::kKeyed);
    ASSERT_EQ(spline.pointCount(), 5);
    EXPECT_EQ(spline.point(2).time, 1000);
    // Every 10 ms from before the first key to past the last, with values out of 0..1 unclamped.
    for (int t = -100; t <= 3000; t += 10) {
        EXPECT_NEAR(spline.valueAt(t), *kEveryKind.valueAt(kTiming.rowAt(t)), 1e-5) << "at " << t;
    }
}

TEST(SyncTrackSplines, SplinesAsTracksKeepOrNearTheirInterpolation) {
    EXPECT_EQ(demomath::trackFromSpline(demomath::splineFromTrack("glow", kEveryKind, kTiming), kTiming).keys(),
              kEveryKind.keys());

    const struct {
        int type;
        rocket::Interpolation kind;
    } cases[] = {
        {demomath::kPiecewise, rocket::Interpolation::step},
        {demomath::kLinear, rocket::Interpolation::linear},
        {demomath::kCosine, rocket::Interpolation::smooth},
        {demomath::kHermite, rocket::Interpolation::smooth},
    };
    for (const auto& c : cases) {
        Spline spline;
        spline.setType(c.type);
        spline.addPoint(0, 1.0f);
        spline.addPoint(126, 2.0f);  // row 2.52: the nearest row is 3
        spline.addPoint(140, 3.0f);  // also row 3: the later point is kept
        const std::vector<rocket::Key> expected = {{0, 1.0f, c.kind}, {3, 3.0f, c.kind}};
        EXPECT_EQ(demomath::trackFromSpline(spline, kTiming).keys(), expected) << "type " << c.type;
    }
}
