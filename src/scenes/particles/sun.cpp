/*
 * Emits sun sparks on a ring in the xy-plane around the configured centre, but only while the
 * "sun" event runs. The emitter shares one static accumulator across all sun systems, together
 * with the settings' add time and maximum count. Every update advances the existing sparks whether
 * or not emission is on. Drawing hands the particles to the billboard renderer with a system-wide
 * opacity from fade() and an offset from sway().
 */
#include "scenes/particles/sun.h"

#include <cmath>

#include "math/random.h"
#include "params/params.h"
#include "scenes/particles/billboards.h"
#include "scenes/sync_lookup.h"

namespace democore {
namespace {

Particle makeSpark(const EmitterSettings& settings, const Range& speedRange) {
    Particle spark;
    spark.size = settings.size.random();
    const float radius = settings.radius.random();
    // A random angle around the ring. The ring lies in the plane z = centre.z, so every spark
    // starts at the centre's depth.
    const float theta = 2.0f * kPi * demomath::uniform();
    const Vector3 p(settings.centre.x + std::sin(theta) * radius, settings.centre.y + std::cos(theta) * radius,
                    settings.centre.z);
    spark.position = p;
    const float speed = speedRange.random();
    // Outwards from the world origin, not from the ring's centre. A spark born at the origin
    // has no outward direction and stays put.
    const float distance = length(p);
    // The distance is the full 3D length, but the velocity keeps only x and y. So a spark off the
    // z = 0 plane moves slower than `speed`: p = (3, 0, 4) gives distance 5 and velocity (0.6 ×
    // speed, 0, 0).
    spark.velocity = distance > 0.0f ? Vector3(speed * p.x / distance, speed * p.y / distance, 0.0f) : Vector3();
    spark.alpha = settings.alpha.random();
    finishParticle(spark, settings);
    return spark;
}

}  // namespace

void Sun::update() {
    if (eventRunning("sun")) {
        const EmitterSettings settings = EmitterSettings::read("sun");
        const Range speed = Params::instance().getRange("sunparticlespeed");
        emit(accumulator_, settings.addTime, settings.maxCount, [&] { return makeSpark(settings, speed); });
    }
    // This runs outside the event check, so sparks born earlier keep being advanced after emission
    // stops.
    advance();
}

float Sun::fade() { return eventProgress("sunfadein") * (1.0f - eventProgress("sunfadeout")); }

// At progress 0.25 the offset is -0.25 × sundisplace. At 0.75 it is +0.25 × sundisplace.
Vector3 Sun::sway() { return Params::instance().getVector3("sundisplace") * (eventProgress("sun") - 0.5f); }

void Sun::draw() {
    const float opacity = fade();
    const Vector3 offset = sway();
    drawBillboards(particles_, opacity, offset);
}

}  // namespace democore
