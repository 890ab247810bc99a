// The small pictures the effects read: noise, static, a smoke sprite, a flow map and the
// looping caustics.
#pragma once

#include "canvas.h"

namespace datatools {

// noise1-3: opaque 256 x 256 tiles. 1: fine grey grain; 2: soft grey clouds; 3: coloured grain.
Canvas grainNoise(int size, std::uint32_t seed);
Canvas cloudNoise(int size, std::uint32_t seed);
Canvas colouredNoise(int size, std::uint32_t seed);

// kohina1-3: opaque TV static, an independent random value per channel and pixel.
Canvas staticNoise(int size, std::uint32_t seed);

// smoke1: a soft round puff, white, its shape in alpha, fully transparent at the edges.
Canvas smokeSprite(int size, std::uint32_t seed);

// flowtest: a tiling, swirling flow field; red and green hold its direction around 0.5, blue
// its stream function.
Canvas flowField(int size, std::uint32_t seed);

// cau_001 … cau_032: frame `frame` of `frames` of a looping pattern of underwater light, tiling.
Canvas causticsFrame(int size, int frame, int frames);

}  // namespace datatools
