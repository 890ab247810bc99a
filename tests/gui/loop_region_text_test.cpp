// The loop region in the GUI without GL: the info window's words for it, and where the drawing
// puts its band and lines on an axis.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/loop_region.h"
#include "gui/general_info_window.h"
#include "gui/loop_region_drawing.h"

using democore::LoopRegion;

namespace {

// A missing optional leaves that mark unset, and passing on as false toggles the new region once;
// the cases below expect that single toggle to read as looping off.
LoopRegion region(std::optional<int> start, std::optional<int> end, bool on = true) {
    LoopRegion r;
    if (start) r.markStart(*start);
    if (end) r.markEnd(*end);
    if (!on) r.toggle();
    return r;
}

}  // namespace

// Every non-empty text starts with ", " and an unset mark shows as "?". When the start lies after
// the end, the text says so instead of reporting whether looping is on or off.
TEST(LoopRegionText, TheInfoWindowNamesTheMarksAndWhetherItLoops) {
    struct Case {
        LoopRegion loop;
        std::string text;
    } cases[] = {
        {region({}, {}), ""},
        {region(10000, {}), ", loop 10000 - ?"},
        {region({}, 12000), ", loop ? - 12000"},
        {region(10000, 12000), ", loop 10000 - 12000"},
        {region(10000, 12000, false), ", loop 10000 - 12000 off"},
        {region(12000, 10000), ", loop 12000 - 10000 (start after end)"},
    };
    for (const Case& c : cases) EXPECT_EQ(demogui::loopText(c.loop), c.text);
}

TEST(LoopRegionText, TheBandLiesBetweenTheMarksWithinTheArea) {
    // At 100 ms a pixel, 5000 lands at x 50 and 9000 at x 90. The area runs from x 20 to x 200, so
    // a mark at time 0 (x 0) has no line, and a band reaching 50000 (x 500) is cut at 200.
    const auto toX = [](int t) { return t / 100; };
    const demogui::TimeArea area{20, 0, 200, 50};
    struct Case {
        const char* what;
        LoopRegion loop;
        std::optional<int> startX, endX, bandX0, bandX1;
    } cases[] = {
        {"both marks on the area", region(5000, 9000), 50, 90, 50, 90},
        {"looping off: the lines only", region(5000, 9000, false), 50, 90, {}, {}},
        {"the wrong way round: the lines only", region(9000, 5000), 90, 50, {}, {}},
        {"a start only", region(5000, {}), 50, {}, {}, {}},
        {"starting left of the area", region(0, 9000), {}, 90, 20, 90},
        {"running past its right side", region(5000, 50000), 50, {}, 50, 200},
        {"wholly left of the area", region(0, 1000), {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const demogui::LoopRegionPlace place = demogui::placeLoopRegion(c.loop, toX, area);
        EXPECT_EQ(place.startX, c.startX);
        EXPECT_EQ(place.endX, c.endX);
        // The band must be present exactly when the case expects one; its bounds are compared only
        // when both sides have one.
        EXPECT_EQ(place.band.has_value(), c.bandX0.has_value());
        if (place.band && c.bandX0) {
            EXPECT_EQ(place.band->x0, *c.bandX0);
            EXPECT_EQ(place.band->x1, *c.bandX1);
        }
    }
}
