// The process-wide Mersenne Twister (MT19937) and the draws derived from it.
#pragma once

#include <cstdint>

#include "math/vector3.h"

namespace demomath {

void seed(std::uint32_t s);
// Seeds from the platform's millisecond clock.
void seedFromClock();
std::uint32_t nextWord();
// nextWord() * 2^-32 in single precision: in [0, 1], and can be exactly 1.
float uniform();
float randomScaled(float x);
float randomBetween(float a, float b);
// nextWord() mod n; n must be above 0.
std::uint32_t randomIndex(std::uint32_t n);
Vector3 randomUnitVector();

}  // namespace demomath
