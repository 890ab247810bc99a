/*
 * Snowflakes are emitted while the "snow" event runs. Each starts in a random direction from the
 * emitter centre at a distance drawn from the radius range, falls at its own speed with sideways
 * drift, and is drawn as a plain billboard.
 */
#include "scenes/particles/snow.h"

#include "math/random.h"
#include "params/params.h"
#include "scenes/particles/billboards.h"
#include "scenes/sync_lookup.h"

namespace democore {
namespace {

// The order of the draws is fixed so a seeded run repeats flake for flake.
Particle makeFlake(const EmitterSettings& settings, const Range& drift, const Range& fallSpeed) {
    Particle flake;
    flake.size = settings.size.random();
    const float radius = settings.radius.random();
    flake.position = settings.centre + demomath::randomUnitVector() * radius;
    flake.alpha = settings.alpha.random();
    // The z drift is drawn before the fall speed and the x drift after it.
    const float driftZ = drift.random();
    const float fall = fallSpeed.random();
    const float driftX = drift.random();
    flake.velocity = Vector3(driftX, -fall, driftZ);
    finishParticle(flake, settings);
    return flake;
}

}  // namespace

void Snow::update() {
    // Only emission depends on the event. advance runs on every update, so flakes already out keep
    // falling and fade out after the event ends.
    if (eventRunning("snow")) {
        const EmitterSettings settings = EmitterSettings::read("snow");
        Params& params = Params::instance();
        const Range drift = params.getRange("snowparticledrift");
        const Range fallSpeed = params.getRange("snowparticlefallspeed");
        emit(accumulator_, settings.addTime, settings.maxCount, [&] { return makeFlake(settings, drift, fallSpeed); });
    }
    advance();
}

void Snow::draw() { drawBillboards(particles_, 1.0f, Vector3()); }

}  // namespace democore
