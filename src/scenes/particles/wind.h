// Wind-blown motes: born around a centre while the "wind" event runs, in numbers that swell
// and die with the event, carried along +x.
#pragma once

#include "scenes/particles/particle_sys.h"

namespace democore {

class Wind : public ParticleSys {
public:
    void update() override;
    void draw() override;

    // The cap at a point of the "wind" event: 0 at both ends, maxCount in the middle.
    static int capAt(int maxCount, float progress);

    // Shared by all wind systems and survives clear(); for tests.
    static void resetAccumulator() { accumulator_ = 0.0f; }

private:
    static inline float accumulator_ = 0.0f;
};

}  // namespace democore
