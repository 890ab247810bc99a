// Gradient noise and fractal sums for the picture generator. A period above 0 makes the noise
// tile with that many lattice cells, so textures wrap without seams.
#pragma once

#include <cstdint>

namespace datatools {

// Perlin-style gradient noise in about [-1, 1]; 0 at every lattice point.
float gradientNoise(float x, float y, std::uint32_t seed, int periodX = 0, int periodY = 0);

struct FractalSettings {
    int octaves = 5;
    float lacunarity = 2.0f;
    float gain = 0.5f;
};

// Sum of octaves of gradient noise, normalised to about [-1, 1]. With periods set the lattice of
// each octave is scaled by the lacunarity, which must then be an integer for the sum to tile.
float fractalNoise(float x, float y, std::uint32_t seed, const FractalSettings& settings = {}, int periodX = 0,
                   int periodY = 0);

// 1 - |noise| summed over octaves: sharp crests, as for mountain ridges. In [0, 1].
float ridgedNoise(float x, float y, std::uint32_t seed, const FractalSettings& settings = {});

}  // namespace datatools
