// The spline editor's group of points as plain operations on a spline: picked by a box, moved and
// stretched with the points re-sorted and the group followed, deleted, copied and pasted; a split
// pair always goes whole.
#include "gui/point_group.h"

#include <gtest/gtest.h>

using demogui::PointGroupResult;
using demomath::Spline;

namespace {

Spline line(std::initializer_list<std::pair<int, float>> points) {
    Spline spline;
    spline.setClamp(-100.0f, 100.0f);
    for (const auto& [time, value] : points) spline.addPoint(time, value);
    return spline;
}

std::vector<std::pair<int, float>> pointsOf(const Spline& spline) {
    std::vector<std::pair<int, float>> result;
    for (const auto& p : spline.points()) result.emplace_back(p.time, p.value);
    return result;
}

using Points = std::vector<std::pair<int, float>>;

TEST(PointGroup, ABoxPicksThePointsInsideItEitherWayDrawn) {
    const Spline s = line({{0, 0.1f}, {1000, 0.5f}, {2000, 0.9f}, {3000, 0.5f}});
    EXPECT_EQ(demogui::pointsInBox(s, 500, 3500, 0.4f, 0.6f), (std::vector<int>{1, 3}));
    EXPECT_EQ(demogui::pointsInBox(s, 3500, 500, 0.6f, 0.4f), (std::vector<int>{1, 3}));
    EXPECT_TRUE(demogui::pointsInBox(s, 100, 900, 0.0f, 1.0f).empty());
}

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
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.points[i].first) << i;
            EXPECT_FLOAT_EQ(got[i].second, c.points[i].second) << i;
        }
        EXPECT_EQ(c.result.selected, c.selected);
    }
}

TEST(PointGroup, DeletedCopiedAndPastedWithTheirSpacingAndSplitPairsWhole) {
    Spline s = line({{0, 0.0f}, {1000, 0.5f}, {2000, 1.0f}, {3000, 0.0f}});
    s.splitPoint(2);  // a jump at 2000: points 2 and 3
    ASSERT_EQ(s.pointCount(), 5);
    EXPECT_EQ(demogui::withTwins(s, {1, 3}), (std::vector<int>{1, 2, 3}));

    const auto copied = demogui::copiedGroup(s, demogui::withTwins(s, {1, 2}));
    ASSERT_EQ(copied.size(), 3u);
    const PointGroupResult pasted = demogui::pastedGroup(s, copied, 10000);
    EXPECT_EQ(pasted.selected, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(pasted.spline.point(5).time, 10000);
    EXPECT_EQ(pasted.spline.point(7).time, 11000);
    EXPECT_TRUE(pasted.spline.point(6).split && pasted.spline.point(7).split) << "the pasted jump is a pair";
    EXPECT_FLOAT_EQ(pasted.spline.valueAt(10999), s.valueAt(1999));

    const Spline kept = demogui::withoutGroup(s, demogui::withTwins(s, {2}));
    EXPECT_EQ(pointsOf(kept), (Points{{0, 0.0f}, {1000, 0.5f}, {3000, 0.0f}}));
}

}  // namespace
