/*
 * Perlin-style gradient noise from hashed lattice directions. The fractal and ridged sums call
 * gradientNoise once per octave with scaled coordinates and shifted seeds. Tiling comes from
 * wrapping the lattice indices before hashing, so corners a period apart pick the same gradient.
 */
#include "noise.h"

#include <cmath>

#include "rng.h"

namespace datatools {
namespace {

// A period of 0 or less means no tiling and returns the index unchanged. Otherwise negatives wrap
// up: wrap(-1, 4) takes -1 % 4 = -1 and adds 4 to give 3.
int wrap(int value, int period) {
    if (period <= 0) return value;
    const int r = value % period;
    return r < 0 ? r + period : r;
}

// The quintic 6t^5 - 15t^4 + 10t^3 is flat in slope and curvature at 0 and 1, so neighbouring
// cells join smoothly; fade(0.25) is about 0.1035.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

struct Gradients {
    float x[256];
    float y[256];
    Gradients() {
        for (int i = 0; i < 256; ++i) {
            const double angle = 6.283185307179586 * (i + 0.5) / 256.0;
            x[i] = static_cast<float>(std::cos(angle));
            y[i] = static_cast<float>(std::sin(angle));
        }
    }
};

const Gradients kGradients;

// Dot product of a pseudo-random unit gradient (one of 256 directions) with the offset from its
// lattice point.
inline float gradientDot(int ix, int iy, std::uint32_t seed, float dx, float dy) {
    const std::uint32_t h = hash32(ix, iy, seed) >> 24;
    return kGradients.x[h] * dx + kGradients.y[h] * dy;
}

}  // namespace

float gradientNoise(float x, float y, std::uint32_t seed, int periodX, int periodY) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    // The offsets come from the unwrapped position, so only the choice of gradient tiles, not the
    // geometry; x = 2.25 gives x0 = 2 and dx = 0.25.
    const float dx = x - fx;
    const float dy = y - fy;
    const int xa = wrap(x0, periodX), xb = wrap(x0 + 1, periodX);
    const int ya = wrap(y0, periodY), yb = wrap(y0 + 1, periodY);
    const float n00 = gradientDot(xa, ya, seed, dx, dy);
    const float n10 = gradientDot(xb, ya, seed, dx - 1.0f, dy);
    const float n01 = gradientDot(xa, yb, seed, dx, dy - 1.0f);
    const float n11 = gradientDot(xb, yb, seed, dx - 1.0f, dy - 1.0f);
    const float u = fade(dx);
    const float v = fade(dy);
    const float top = n00 + (n10 - n00) * u;
    const float bottom = n01 + (n11 - n01) * u;
    // Unit gradients give at most sqrt(0.5); scale to use the [-1, 1] range.
    return (top + (bottom - top) * v) * 1.41421356f;
}

float fractalNoise(float x, float y, std::uint32_t seed, const FractalSettings& settings, int periodX, int periodY) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    float frequency = 1.0f;
    for (int octave = 0; octave < settings.octaves; ++octave) {
        // Each octave's period grows with its frequency to match its finer lattice: a period of 4
        // with lacunarity 2 becomes 4, 8, 16 cells and so on.
        const int px = periodX > 0 ? static_cast<int>(std::lround(periodX * frequency)) : 0;
        const int py = periodY > 0 ? static_cast<int>(std::lround(periodY * frequency)) : 0;
        sum += amplitude * gradientNoise(x * frequency, y * frequency, seed + 1013U * octave, px, py);
        total += amplitude;
        amplitude *= settings.gain;
        frequency *= settings.lacunarity;
    }
    // Dividing by the summed amplitudes keeps the range; five octaves at gain 0.5 total 1.9375.
    return sum / total;
}

float ridgedNoise(float x, float y, std::uint32_t seed, const FractalSettings& settings) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    float frequency = 1.0f;
    for (int octave = 0; octave < settings.octaves; ++octave) {
        // The per-octave seed offset keeps octaves from copying each other. Squaring n below
        // narrows the crests where the noise crosses 0.
        const float n = 1.0f - std::fabs(gradientNoise(x * frequency, y * frequency, seed + 7919U * octave));
        sum += amplitude * n * n;
        total += amplitude;
        amplitude *= settings.gain;
        frequency *= settings.lacunarity;
    }
    return sum / total;
}

}  // namespace datatools
