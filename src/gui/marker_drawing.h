// The script's markers drawn on a window's time axis: a line at each marker with its name at the
// area's top, right of the line. A name is cut short where the next marker's line begins, so
// names never print over each other. The timeline strip and the spline editor both use it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/loop_region_drawing.h"
#include "math/color.h"
#include "script/marker.h"

namespace demogui {

struct MarkerLinePlace {
    int x = 0;
    std::string label;  // as much of the name as fits; empty where nothing does
    bool operator==(const MarkerLinePlace&) const = default;
};

// The markers that lie within the area, left to right; toX maps a demo time to the screen x.
std::vector<MarkerLinePlace> placeMarkerLines(const std::vector<democore::Marker>& markers,
                                              const std::function<int(int timeMs)>& toX, const TimeArea& area);
void drawMarkerLines(const std::vector<democore::Marker>& markers, const std::function<int(int timeMs)>& toX,
                     const TimeArea& area);

extern const Color4 kMarkerColour;
// Room from the line to its name, and from a name to the next line.
constexpr int kMarkerLabelInset = 3;

}  // namespace demogui
