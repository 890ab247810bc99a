// Where PageUp and PageDown go: the markers, or the events' starts in a script without markers;
// the start of the demo before the first, nothing after the last or at the end time.
#include <gtest/gtest.h>

#include <optional>

#include "demo/marker_stops.h"

using democore::Event;
using democore::Marker;

namespace {

TEST(MarkerStops, MarkersWhereTheScriptNamesThemElseTheEventsStarts) {
    const std::vector<Event> events = {{9000, 100, "b"}, {2000, 500, "a"}, {9000, 0, "c"}};
    EXPECT_EQ(democore::markerStops({}, events), (std::vector<int>{2000, 9000}));
    EXPECT_EQ(democore::markerStops({{5000, "hush", 3}, {1000, "intro", 2}}, events), (std::vector<int>{1000, 5000}));
    EXPECT_TRUE(democore::markerStops({}, {}).empty());
}

TEST(MarkerStops, PageUpAndPageDownTargets) {
    const std::vector<int> stops = {0, 16000, 48000, 80000};
    constexpr int kEnd = 90000;
    struct Case {
        int now;
        std::optional<int> up;
        std::optional<int> down;
    };
    const Case cases[] = {
        {0, std::nullopt, 16000},   // at the start: nothing before it
        {500, 0, 16000},            // within the first stretch
        {16000, 0, 48000},          // on a marker: the ones either side
        {16800, 0, 48000},          // just after one (playing on after a jump): the one before it
        {17000, 0, 48000},          // the grace ends here
        {17001, 16000, 48000},      // the start of the section now playing
        {47999, 16000, 48000},
        {80000, 48000, std::nullopt},  // the last: nothing after it
        {89000, 80000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(democore::previousStop(stops, c.now), c.up);
        EXPECT_EQ(democore::nextStop(stops, c.now, kEnd), c.down);
    }
    // A marker at or past the end time would end the run: PageDown leaves it alone.
    EXPECT_EQ(democore::nextStop({1000, 90000}, 2000, kEnd), std::nullopt);
    // Without stops PageUp still goes to the start.
    EXPECT_EQ(democore::previousStop({}, 5000), 0);
    EXPECT_EQ(democore::nextStop({}, 5000, kEnd), std::nullopt);
}

}  // namespace
