/*
 * Reports an event's progress and whether it has started or ended, at a given time or at the demo
 * system's current time.
 */
#include "core/event.h"

#include "core/demo_system.h"

namespace democore {

float Event::progressAt(int t) const {
    if (t >= time && t < end()) {
        return static_cast<float>((static_cast<double>(t) - time) / static_cast<double>(length));
    }
    // Outside the span, t before the end means before the start, so 0; otherwise 1. A zero-length
    // event's span is empty, so from its time on it gives 1.
    return t < end() ? 0.0f : 1.0f;
}

float Event::progress() const { return progressAt(DemoSystem::instance().getTime()); }
bool Event::hasStarted() const { return hasStartedAt(DemoSystem::instance().getTime()); }
bool Event::hasEnded() const { return hasEndedAt(DemoSystem::instance().getTime()); }

}  // namespace democore
