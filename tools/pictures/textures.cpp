/*
 * Paints the small texture pictures onto float canvases. Grain and coloured noise come straight
 * from a per-pixel hash, and soft clouds and the smoke puff come from fractal noise. The flow map
 * is the curl of a noise stream function, and the caustics scatter a grid of light samples through
 * a sum of waves. Each function builds a fresh canvas from its arguments alone, so the same seed
 * or frame always repaints the same picture. Four-channel canvases are made opaque through
 * fillOpaque, except the smoke sprite, whose alpha carries its shape; caustics use three channels
 * and need no alpha.
 */
#include "textures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "noise.h"
#include "rng.h"

namespace datatools {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Canvases with fewer than four channels have no alpha to set and are returned untouched.
void fillOpaque(Canvas& canvas) {
    if (canvas.channels() < 4) return;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) canvas.at(x, y, 3) = 1.0f;
    }
}

}  // namespace

Canvas grainNoise(int size, std::uint32_t seed) {
    Canvas canvas(size, size, 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            canvas.setRgb(x, y, {hashUnit(x, y, seed), hashUnit(x, y, seed), hashUnit(x, y, seed)});
    }
    fillOpaque(canvas);
    return canvas;
}

Canvas cloudNoise(int size, std::uint32_t seed) {
    Canvas canvas(size, size, 4);
    // Pixels map to noise coordinates spanning 8 cells across the tile; at size 256 each cell
    // covers 32 pixels, and the same count goes to fractalNoise as its last two arguments.
    constexpr int kCells = 8;
    const FractalSettings settings{5, 2.0f, 0.5f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float n = fractalNoise(static_cast<float>(x) * kCells / size, static_cast<float>(y) * kCells / size,
                                         seed, settings, kCells, kCells);
            // Noise is scaled by 0.8 around mid grey and clamped, so n = 0.25 gives 0.7.
            const float value = clamp01(0.5f + 0.8f * n);
            canvas.setRgb(x, y, {value, value, value});
        }
    }
    fillOpaque(canvas);
    return canvas;
}

Canvas colouredNoise(int size, std::uint32_t seed) {
    Canvas canvas(size, size, 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Offsetting the seed by 0, 1 and 2 gives each channel its own hash values.
            canvas.setRgb(x, y, {hashUnit(x, y, seed), hashUnit(x, y, seed + 1U), hashUnit(x, y, seed + 2U)});
        }
    }
    fillOpaque(canvas);
    return canvas;
}

// Identical to colouredNoise; the three kohina tiles differ only through their seeds.
Canvas staticNoise(int size, std::uint32_t seed) { return colouredNoise(size, seed); }

Canvas smokeSprite(int size, std::uint32_t seed) {
    Canvas canvas(size, size, 4);
    const float centre = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres map into [-1, 1], so r2 reaches 1 midway along each edge and the
            // corners stay fully transparent.
            const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
            const float r2 = dx * dx + dy * dy;
            // (1 - r^2)^2 falls smoothly to exactly 0 at the rim with no slope there: no edge shows.
            const float falloff = r2 < 1.0f ? (1.0f - r2) * (1.0f - r2) : 0.0f;
            const float wisps = 0.78f + 0.22f * fractalNoise(dx * 2.5f + 7.0f, dy * 2.5f + 3.0f, seed);
            canvas.setRgb(x, y, {1.0f, 1.0f, 1.0f});
            // The pow steepens the falloff: at r2 = 0.5 the falloff of 0.25 becomes about 0.165
            // before wisps scales it.
            canvas.at(x, y, 3) = clamp01(std::pow(falloff, 1.3f) * wisps);
        }
    }
    return canvas;
}

Canvas flowField(int size, std::uint32_t seed) {
    Canvas canvas(size, size, 4);
    constexpr int kCells = 3;
    // Taking the curl multiplies each octave by its frequency: few, quiet upper octaves keep it smooth.
    const FractalSettings settings{3, 2.0f, 0.3f};
    // Pixel x maps to x * 3 / size in noise space, three cells across the tile.
    const float cell = static_cast<float>(kCells) / size;
    auto stream = [&](int x, int y) {
        return fractalNoise(static_cast<float>(x) * cell, static_cast<float>(y) * cell, seed, settings, kCells, kCells);
    };
    // The curl of a stream function has no sources or sinks: everything swirls, nothing piles up.
    std::vector<float> vx(static_cast<std::size_t>(size) * size), vy(vx.size()), psi(vx.size());
    // Starting above zero keeps the normalising divisions finite even if the stream function is
    // flat.
    float longest = 1e-6f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Neighbours wrap to the opposite edge, so border differences read across the seam and
            // the flow map keeps tiling.
            const int xl = (x + size - 1) % size, xr = (x + 1) % size;
            const int yu = (y + size - 1) % size, yd = (y + 1) % size;
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            // Central differences give velocity (dpsi/dy, -dpsi/dx) per pixel; the 0.5 halves the
            // two-pixel span.
            vx[i] = (stream(x, yd) - stream(x, yu)) * 0.5f;
            vy[i] = -(stream(xr, y) - stream(xl, y)) * 0.5f;
            psi[i] = stream(x, y);
            longest = std::max(longest, std::sqrt(vx[i] * vx[i] + vy[i] * vy[i]));
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            // Dividing by the longest vector puts the fastest flow at 0 or 1 and standing air at
            // 0.5; blue is the stream function around 0.5, clamped.
            canvas.setRgb(
                x, y, {0.5f + 0.5f * vx[i] / longest, 0.5f + 0.5f * vy[i] / longest, clamp01(0.5f + 0.7f * psi[i])});
        }
    }
    fillOpaque(canvas);
    return canvas;
}

Canvas causticsFrame(int size, int frame, int frames) {
    struct Wave {
        int kx, ky;  // cycles across the tile: keeps the pattern tiling
        int cycles;  // turns over the whole loop: keeps the loop seamless
        double amplitude, phase;
    };
    static const std::array<Wave, 9> kWaves = {{{2, 1, 1, 1.0, 0.3},
                                                {-1, 3, -1, 0.8, 1.7},
                                                {3, -2, 1, 0.6, 4.1},
                                                {1, -4, 2, 0.45, 2.2},
                                                {4, 2, -1, 0.4, 5.5},
                                                {-3, -3, 1, 0.35, 0.9},
                                                {5, 1, -2, 0.25, 3.3},
                                                {-2, 5, 1, 0.22, 6.0},
                                                {6, -3, 2, 0.15, 1.1}}};
    double curvature = 0.0;
    // Sums the largest second derivative each wave can add to the surface; bend divides by it, so
    // the focusing strength holds if the waves change.
    for (const Wave& w : kWaves) curvature += w.amplitude * kTwoPi * kTwoPi * (w.kx * w.kx + w.ky * w.ky);
    // Strong enough bending that the light folds into bright threads.
    const double bend = 2.3 / curvature;
    // time runs from 0 up to (frames - 1) / frames; since every wave turns whole cycles, a frame
    // numbered frames would repeat frame 0.
    const double time = static_cast<double>(frame) / frames;

    // Light from a fine grid of points on the surface, each bent by the slope under it,
    // gathered where it lands.
    const int photons = size * 3;
    std::vector<double> gathered(static_cast<std::size_t>(size) * size, 0.0);
    constexpr std::size_t kCount = kWaves.size();
    for (int j = 0; j < photons; ++j) {
        const double py = (j + 0.5) / photons;
        // Along a row each wave's phase grows by a fixed step: turn (cos, sin) by that step
        // instead of calling cos for every photon.
        std::array<double, kCount> c{}, s{}, stepC{}, stepS{};
        for (std::size_t k = 0; k < kCount; ++k) {
            const Wave& w = kWaves[k];
            // Phase at the row's first sample, px = 0.5 / photons.
            const double start = kTwoPi * (w.kx * (0.5 / photons) + w.ky * py + w.cycles * time) + w.phase;
            c[k] = std::cos(start);
            s[k] = std::sin(start);
            stepC[k] = std::cos(kTwoPi * w.kx / photons);
            stepS[k] = std::sin(kTwoPi * w.kx / photons);
        }
        for (int i = 0; i < photons; ++i) {
            const double px = (i + 0.5) / photons;
            double gx = 0.0, gy = 0.0;
            for (std::size_t k = 0; k < kCount; ++k) {
                const Wave& w = kWaves[k];
                // The surface height is the sum of amplitude times the sine of each phase, so
                // these add its gradient, which uses the cosine.
                gx += w.amplitude * kTwoPi * w.kx * c[k];
                gy += w.amplitude * kTwoPi * w.ky * c[k];
                // Angle addition advances (c, s) by one step; the rotation restarts from exact
                // values each row, so rounding does not build up across the picture.
                const double turned = c[k] * stepC[k] - s[k] * stepS[k];
                s[k] = s[k] * stepC[k] + c[k] * stepS[k];
                c[k] = turned;
            }
            // Landing point in pixel units; the -0.5 puts pixel centres on whole numbers for the
            // bilinear splat.
            double lx = (px + bend * gx) * size - 0.5, ly = (py + bend * gy) * size - 0.5;
            const double fx = std::floor(lx), fy = std::floor(ly);
            const double ax = lx - fx, ay = ly - fy;
            // The double modulo maps negative cells into [0, size), so light bent past one edge
            // lands on the opposite edge.
            auto wrap = [size](double v) { return ((static_cast<int>(v) % size) + size) % size; };
            const int x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
            // The four bilinear weights sum to 1, so every sample deposits exactly one unit of
            // light.
            gathered[static_cast<std::size_t>(y0) * size + x0] += (1 - ax) * (1 - ay);
            gathered[static_cast<std::size_t>(y0) * size + x1] += ax * (1 - ay);
            gathered[static_cast<std::size_t>(y1) * size + x0] += (1 - ax) * ay;
            gathered[static_cast<std::size_t>(y1) * size + x1] += ax * ay;
        }
    }
    // Samples per pixel, 9 here, so an intensity of 1 means light that was neither focused nor
    // spread.
    const double mean = static_cast<double>(photons) * photons / (static_cast<double>(size) * size);
    Canvas canvas(size, size, 3);
    const Rgb deep{0.02f, 0.09f, 0.13f};
    const Rgb light{0.78f, 0.94f, 1.0f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A 3x3 tent softens the grain of the gathered light.
            double sum = 0.0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Weights 1-2-1 along each axis total 16, the divisor below.
                    const double weight = (dx == 0 ? 2.0 : 1.0) * (dy == 0 ? 2.0 : 1.0);
                    sum += weight *
                           gathered[static_cast<std::size_t>((y + dy + size) % size) * size + (x + dx + size) % size];
                }
            }
            const double intensity = sum / 16.0 / mean;
            // Saturating curve toward the light colour: intensity 1 gives t of about 0.36,
            // intensity 2 about 0.83.
            const float t = static_cast<float>(1.0 - std::exp(-0.45 * intensity * intensity));
            canvas.setRgb(x, y, mix(deep, light, t));
        }
    }
    return canvas;
}

}  // namespace datatools
