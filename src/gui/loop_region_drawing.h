// The loop region (the I, O and L keys) drawn on a window's time axis: a shaded band between
// its marks while it goes round, and a line at each mark that is set, also while looping is off
// or the marks are the wrong way round, so the author sees where L would loop.
#pragma once

#include <functional>
#include <optional>

#include "core/loop_region.h"
#include "math/color.h"

namespace demogui {

// The part of a window where times are drawn, in screen pixels; nothing goes outside it.
struct TimeArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where the region lies in an area, its x positions clipped to the area's sides.
struct LoopRegionPlace {
    // The lines of the marks that are set and lie within the area.
    std::optional<int> startX;
    std::optional<int> endX;
    // The band from x0 to x1 (x0 < x1) while the region goes round and some of it is in the area.
    struct Band {
        int x0 = 0;
        int x1 = 0;
    };
    std::optional<Band> band;
};

// toX maps a demo time to the screen x of the window's axis.
LoopRegionPlace placeLoopRegion(const democore::LoopRegion& region, const std::function<int(int timeMs)>& toX,
                                const TimeArea& area);
void drawLoopRegion(const democore::LoopRegion& region, const std::function<int(int timeMs)>& toX,
                    const TimeArea& area);

extern const Color4 kLoopBandColour;
extern const Color4 kLoopMarkColour;

}  // namespace demogui
