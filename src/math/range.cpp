/*
 * Draws with randomBetween, so min above max works too, and the upper end is reachable since
 * uniform() can be 1.
 */
#include "math/range.h"

#include "math/random.h"

float Range::random() const { return demomath::randomBetween(min, max); }
