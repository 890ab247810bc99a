#include "gui/marker_drawing.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {

// Violet: apart from the red and blue time lines, the green beats and the orange loop region.
const Color4 kMarkerColour{0.55f, 0.1f, 0.8f, 1.0f};

namespace {

// The longest start of the text that is at most `room` pixels wide.
std::string fitted(const std::string& text, int room) {
    std::string result = text;
    while (!result.empty() && textWidth(result) > room) result.pop_back();
    return result;
}

}  // namespace

std::vector<MarkerLinePlace> placeMarkerLines(const std::vector<democore::Marker>& markers,
                                              const std::function<int(int)>& toX, const TimeArea& area) {
    std::vector<MarkerLinePlace> places;
    std::vector<const democore::Marker*> shown;
    for (const democore::Marker& marker : markers) {
        const int x = toX(marker.time);
        if (x < area.left || x > area.right) continue;
        places.push_back({x, {}});
        shown.push_back(&marker);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        const int limit = i + 1 < places.size() ? places[i + 1].x - kMarkerLabelInset : area.right;
        places[i].label = fitted(shown[i]->name, limit - places[i].x - kMarkerLabelInset);
    }
    return places;
}

void drawMarkerLines(const std::vector<democore::Marker>& markers, const std::function<int(int)>& toX,
                     const TimeArea& area) {
    for (const MarkerLinePlace& place : placeMarkerLines(markers, toX, area)) {
        drawLine(place.x, area.top, place.x, area.bottom, kMarkerColour);
        if (!place.label.empty()) drawText(place.x + kMarkerLabelInset, area.top + 2, place.label, kMarkerColour, kTextTopLeft);
    }
}

}  // namespace demogui
