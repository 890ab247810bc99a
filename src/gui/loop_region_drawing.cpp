/*
 * Works out where the loop region falls on a time axis and draws it. placeLoopRegion maps the
 * marks and the span to screen x through toX and fits them to the area, and drawLoopRegion paints
 * the band first with the mark lines over it.
 */
#include "gui/loop_region_drawing.h"

#include <algorithm>

#include "gui/gui_draw.h"

namespace demogui {

// Orange: apart from the red and blue time lines, the green beats and the pale waveform.
const Color4 kLoopBandColour{1.0f, 0.62f, 0.1f, 0.3f};
const Color4 kLoopMarkColour{0.95f, 0.48f, 0.0f, 1.0f};

namespace {

std::optional<int> markX(std::optional<int> mark, const std::function<int(int)>& toX, const TimeArea& area) {
    if (!mark) return std::nullopt;
    const int x = toX(*mark);
    // A mark off either side is dropped rather than clamped, so no line appears at the area's edge
    // for it.
    if (x < area.left || x > area.right) return std::nullopt;
    return x;
}

}  // namespace

LoopRegionPlace placeLoopRegion(const democore::LoopRegion& region, const std::function<int(int)>& toX,
                                const TimeArea& area) {
    LoopRegionPlace place;
    place.startX = markX(region.start(), toX, area);
    place.endX = markX(region.end(), toX, area);
    if (const std::optional<democore::TimeSpan> span = region.span()) {
        // The band is clamped to the sides instead: a span mapping to 40..300 in an area 100..250
        // gives 100..250, while one mapping to 10..60 gives x0 = 100 and x1 = 60, so no band.
        const int x0 = std::max(toX(span->start), area.left);
        const int x1 = std::min(toX(span->end), area.right);
        if (x0 < x1) place.band = LoopRegionPlace::Band{x0, x1};
    }
    return place;
}

void drawLoopRegion(const democore::LoopRegion& region, const std::function<int(int)>& toX, const TimeArea& area) {
    const LoopRegionPlace place = placeLoopRegion(region, toX, area);
    const int height = area.bottom - area.top;
    if (place.band) fillRect(place.band->x0, area.top, place.band->x1 - place.band->x0, height, kLoopBandColour);
    for (const std::optional<int>& x : {place.startX, place.endX}) {
        if (x) drawLine(*x, area.top, *x, area.bottom, kLoopMarkColour);
    }
}

}  // namespace demogui
