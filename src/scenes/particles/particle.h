// One billboard of a particle system.
#pragma once

#include "math/color.h"
#include "math/vector3.h"

namespace democore {

struct Particle {
    Vector3 position;
    Vector3 velocity;  // added to the position once per update
    Color3 colour;
    float energy = 0.0f;  // loses 0.01 per update; the particle dies below 0
    float initialEnergy = 0.0f;
    float angle = 0.0f;          // carried for a turning billboard; nothing turns them yet
    float rotationSpeed = 0.0f;  // likewise
    float size = 0.0f;           // half the edge of the quad
    float alpha = 0.0f;          // peak opacity
    float life = 1.0f;           // energy / initialEnergy: 1 at birth, 0 at death
};

}  // namespace democore
