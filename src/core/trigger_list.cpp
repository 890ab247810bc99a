#include "core/trigger_list.h"

#include <algorithm>

#include "core/demo_system.h"

namespace democore {
namespace {

// 1 at the hit's time falling linearly towards 0 at its end; 0 outside [time, time + length).
float envelope(const Trigger& trigger, int t) {
    if (t < trigger.time || static_cast<long long>(t) >= static_cast<long long>(trigger.time) + trigger.length) {
        return 0.0f;
    }
    return static_cast<float>(1.0 - (static_cast<double>(t) - trigger.time) / static_cast<double>(trigger.length));
}

}  // namespace

void TriggerList::add(const Trigger& trigger) {
    const auto later = std::upper_bound(triggers_.begin(), triggers_.end(), trigger.time,
                                        [](int time, const Trigger& other) { return time < other.time; });
    triggers_.insert(later, trigger);
}

void TriggerList::addAll(const std::vector<Trigger>& triggers) {
    triggers_.insert(triggers_.end(), triggers.begin(), triggers.end());
    // Stable, so hits of equal time keep the order they were added in, as with add.
    std::stable_sort(triggers_.begin(), triggers_.end(),
                     [](const Trigger& a, const Trigger& b) { return a.time < b.time; });
}

float TriggerList::envelopeSumAt(int t) const {
    float sum = 0.0f;
    for (const Trigger& trigger : triggers_) sum += envelope(trigger, t);
    return sum;
}

float TriggerList::powerAt(int t) const {
    float sum = 0.0f;
    for (const Trigger& trigger : triggers_) sum += envelope(trigger, t) * trigger.power;
    return sum;
}

float TriggerList::envelopeSum() const { return envelopeSumAt(DemoSystem::instance().getTime()); }
float TriggerList::power() const { return powerAt(DemoSystem::instance().getTime()); }

}  // namespace democore
