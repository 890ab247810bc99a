// Snowflakes: born on a sphere shell around a centre while the "snow" event runs, falling and
// drifting sideways.
#pragma once

#include "scenes/particles/particle_sys.h"

namespace democore {

class Snow : public ParticleSys {
public:
    void update() override;
    void draw() override;

    // The emission accumulator is shared by all snow systems and survives clear(); for tests.
    static void resetAccumulator() { accumulator_ = 0.0f; }
    static float accumulator() { return accumulator_; }

private:
    static inline float accumulator_ = 0.0f;
};

}  // namespace democore
