// A sync editor's track: values between keys by each key's interpolation, keys replaced and
// deleted by row, the bound on keys, and rows against demo time.
#include "core/rocket_track.h"

#include <gtest/gtest.h>

#include <vector>

namespace rocket = democore::rocket;
using rocket::Interpolation;

namespace {

rocket::Track trackOf(const std::vector<rocket::Key>& keys) {
    rocket::Track track;
    for (const rocket::Key& key : keys) EXPECT_TRUE(track.setKey(key));
    return track;
}

}  // namespace

TEST(RocketTrack, ValuesBetweenKeysFollowEachKeysInterpolation) {
    struct Case {
        Interpolation interpolation;
        double row;
        float expected;
    };
    // Keys at rows 10 (value 2) and 30 (value 6); row 15 is a quarter of the way.
    const std::vector<Case> cases = {
        {Interpolation::step, 15, 2.0f},   {Interpolation::step, 29.9, 2.0f},
        {Interpolation::linear, 15, 3.0f}, {Interpolation::linear, 20, 4.0f},
        {Interpolation::smooth, 15, 2.0f + 4.0f * 0.15625f}, {Interpolation::smooth, 20, 4.0f},
        {Interpolation::ramp, 15, 2.0f + 4.0f * 0.0625f},    {Interpolation::ramp, 20, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.interpolation) << " at row " << c.row);
        const rocket::Track track = trackOf({{10, 2.0f, c.interpolation}, {30, 6.0f, Interpolation::step}});
        EXPECT_FLOAT_EQ(*track.valueAt(c.row), c.expected);
        // Before the first key the first key's value, after the last the last key's, on a key its own.
        EXPECT_FLOAT_EQ(*track.valueAt(0), 2.0f);
        EXPECT_FLOAT_EQ(*track.valueAt(1e9), 6.0f);
        EXPECT_FLOAT_EQ(*track.valueAt(30), 6.0f);
        EXPECT_FLOAT_EQ(*track.valueAt(10), 2.0f);
    }
}

TEST(RocketTrack, KeysAreReplacedAndDeletedByRowAndAnEmptyTrackGivesNothing) {
    rocket::Track track = trackOf({{40, 1.0f, Interpolation::linear}, {0, 0.0f, Interpolation::linear}});
    EXPECT_FLOAT_EQ(*track.valueAt(20), 0.5f);
    ASSERT_TRUE(track.setKey({0, 1.0f, Interpolation::step}));
    EXPECT_EQ(track.keys(), (std::vector<rocket::Key>{{0, 1.0f, Interpolation::step}, {40, 1.0f, Interpolation::linear}}));
    track.deleteKey(40);
    track.deleteKey(7);
    EXPECT_EQ(track.keys().size(), 1u);
    track.deleteKey(0);
    EXPECT_FALSE(track.valueAt(0).has_value());
}

TEST(RocketTrack, AFullTrackRefusesNewRowsButStillTakesNewValues) {
    rocket::Track track;
    for (std::uint32_t row = 0; row < rocket::Track::kMaxKeys; ++row) ASSERT_TRUE(track.setKey({row, 0.0f}));
    EXPECT_FALSE(track.setKey({rocket::Track::kMaxKeys, 1.0f}));
    EXPECT_TRUE(track.setKey({5, 9.0f}));
    EXPECT_FLOAT_EQ(*track.valueAt(5), 9.0f);
    EXPECT_EQ(track.keys().size(), rocket::Track::kMaxKeys);
}

TEST(RocketTiming, RowsAndDemoTimeMapBothWays) {
    const rocket::RowTiming timing{150, 8};  // 20 rows a second
    EXPECT_DOUBLE_EQ(timing.rowAt(0), 0);
    EXPECT_DOUBLE_EQ(timing.rowAt(1000), 20);
    EXPECT_DOUBLE_EQ(timing.rowAt(125), 2.5);
    EXPECT_EQ(timing.timeMsAt(20), 1000);
    EXPECT_EQ(timing.timeMsAt(3), 150);
    EXPECT_EQ((rocket::RowTiming{120, 4}.timeMsAt(8)), 1000);
    EXPECT_EQ((rocket::RowTiming{0, 8}.timeMsAt(8)), 0);
}
