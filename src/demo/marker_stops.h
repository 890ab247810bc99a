// Where PageUp and PageDown take the demo: the script's markers, or the starts of its events
// when it names no marker, so a script without markers can still be stepped through.
#pragma once

#include <optional>
#include <vector>

#include "core/event.h"
#include "script/marker.h"

namespace democore {

// The moments to stop at, ascending, each once.
std::vector<int> markerStops(const std::vector<Marker>& markers, const std::vector<Event>& events);

// Pressed within this long after a stop, PageUp goes to the stop before it: pressed again and
// again while the demo plays, it steps back section by section.
constexpr int kBackGraceMs = 1000;

// The stop before now (the start of the demo before the first); none at the start itself.
std::optional<int> previousStop(const std::vector<int>& stops, int now);
// The first stop after now and before the end time (the run ends there); none after the last.
std::optional<int> nextStop(const std::vector<int>& stops, int now, int endTime);

}  // namespace democore
