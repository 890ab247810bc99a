/*
 * Builds the stop list for stepping through the demo, taking markers or, when there are none,
 * event times, sorted with duplicates removed, and picks the stop before or after a given time.
 */
#include "demo/marker_stops.h"

#include <algorithm>

namespace democore {

std::vector<int> markerStops(const std::vector<Marker>& markers, const std::vector<Event>& events) {
    std::vector<int> stops;
    if (!markers.empty()) {
        for (const Marker& marker : markers) stops.push_back(marker.time);
    } else {
        for (const Event& event : events) stops.push_back(event.time);
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

std::optional<int> previousStop(const std::vector<int>& stops, int now) {
    // Starting at 0 makes the demo start the fallback; e.g. with now 1500 and stops 1000 and 3000,
    // 1000 is within kBackGraceMs of now, so the result is 0.
    int target = 0;
    for (int stop : stops) {
        if (static_cast<long long>(stop) < static_cast<long long>(now) - kBackGraceMs) target = std::max(target, stop);
    }
    if (target >= now) return std::nullopt;
    return target;
}

std::optional<int> nextStop(const std::vector<int>& stops, int now, int endTime) {
    const auto next = std::upper_bound(stops.begin(), stops.end(), now);
    if (next == stops.end() || *next >= endTime) return std::nullopt;
    return *next;
}

}  // namespace democore
