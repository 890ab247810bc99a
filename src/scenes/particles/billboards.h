// Drawing of the emitters: one additive, smoke-textured quad per particle in the xy-plane.
#pragma once

#include <memory>
#include <vector>

#include "math/vector3.h"
#include "scenes/particles/particle.h"

namespace democore {

// A particle's opacity over its life: in and out along half a sine, scaled by its peak.
float billboardOpacity(const Particle& particle);

// `fade` scales every opacity; `offset` moves every corner.
void drawBillboards(const std::vector<std::unique_ptr<Particle>>& particles, float fade, const Vector3& offset);

}  // namespace democore
