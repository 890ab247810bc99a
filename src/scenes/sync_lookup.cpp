/*
 * Looks up the script's events and trigger lists by name in SyncRegistry, returning neutral values
 * (0 or false) when a name is absent.
 */
#include "scenes/sync_lookup.h"

#include "core/sync_registry.h"

namespace democore {

float eventProgress(const std::string& name) {
    const Event* event = SyncRegistry::instance().getEvent(name);
    return event ? event->progress() : 0.0f;
}

bool eventRunning(const std::string& name) {
    const Event* event = SyncRegistry::instance().getEvent(name);
    // True only between start and end. After the end this is false, while eventProgress still
    // returns whatever progress() gives.
    return event && event->hasStarted() && !event->hasEnded();
}

float triggerPower(const std::string& name) {
    const TriggerList* list = SyncRegistry::instance().getTriggers(name);
    return list ? list->power() : 0.0f;
}

}  // namespace democore
