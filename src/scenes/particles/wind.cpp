/*
 * Emits wind motes at a random direction and a random radius from the configured centre while the
 * "wind" event runs. The emission cap follows a sine of the event's progress. Each mote drifts on
 * y and z and moves along +x at a random speed. All wind systems share one static accumulator, and
 * advancing runs every update. Drawing uses full opacity and no offset.
 */
#include "scenes/particles/wind.h"

#include <algorithm>
#include <cmath>

#include "math/random.h"
#include "params/params.h"
#include "scenes/particles/billboards.h"
#include "scenes/sync_lookup.h"

namespace democore {
namespace {

Particle makeMote(const EmitterSettings& settings, const Range& drift, const Range& speed) {
    Particle mote;
    mote.size = settings.size.random();
    const float radius = settings.radius.random();
    mote.position = settings.centre + demomath::randomUnitVector() * radius;
    mote.alpha = settings.alpha.random();
    // The draws happen in this order: z drift, then y drift, then speed. Reordering these lines
    // changes which random value lands on which axis under a fixed seed.
    const float driftZ = drift.random();
    const float driftY = drift.random();
    const float along = speed.random();
    mote.velocity = Vector3(along, driftY, driftZ);
    finishParticle(mote, settings);
    return mote;
}

}  // namespace

// Example: maxCount 200 at progress 0.5 gives sin(π/2) = 1, so the cap is 200. At progress 0.25 it
// gives 141.4, truncated to 141. Progress outside 0 to 1 gives a negative count.
int Wind::capAt(int maxCount, float progress) {
    const float count = static_cast<float>(maxCount) * std::sin(kPi * progress);
    // Kept inside int's range so the truncation is defined; emission applies the real limit.
    return static_cast<int>(std::clamp(count, -2147483648.0f, 2147483520.0f));
}

void Wind::update() {
    if (eventRunning("wind")) {
        const EmitterSettings settings = EmitterSettings::read("wind");
        Params& params = Params::instance();
        const Range drift = params.getRange("windparticledrift");
        const Range speed = params.getRange("windparticlespeed");
        const int cap = capAt(settings.maxCount, eventProgress("wind"));
        emit(accumulator_, settings.addTime, cap, [&] { return makeMote(settings, drift, speed); });
    }
    // Motes born earlier keep moving after the event ends, because this runs outside the check.
    advance();
}

void Wind::draw() { drawBillboards(particles_, 1.0f, Vector3()); }

}  // namespace democore
