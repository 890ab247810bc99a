// Sun sparks: born on a ring around a centre while the "sun" event runs, flying outwards; the
// whole system fades in and out with its own events and sways along a direction.
#pragma once

#include "scenes/particles/particle_sys.h"

namespace democore {

class Sun : public ParticleSys {
public:
    void update() override;
    void draw() override;

    // Opacity of the whole system: in with "sunfadein", out with "sunfadeout".
    static float fade();
    // Added to every corner: "sundisplace" scaled from -0.5 to 0.5 over the "sun" event.
    static Vector3 sway();

    // Shared by all sun systems and survives clear(); for tests.
    static void resetAccumulator() { accumulator_ = 0.0f; }

private:
    static inline float accumulator_ = 0.0f;
};

}  // namespace democore
