/*
 * Holds float pixels in one interleaved vector and turns them into 8-bit pictures. The colour
 * helpers work on unclamped floats, and only toPicture clamps, rounds and dithers, so painting can
 * overshoot [0, 1] harmlessly until conversion.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace datatools {

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(const Rgb& c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb add(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Hermite ease between the two edges: smoothstep(0, 2, 1) gives t = 0.5 and 0.25 * 2 = 0.5, and an
// x outside the edges is clamped to 0 or 1 first.
float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Canvas::Canvas(int width, int height, int channels)
    : width_(width),
      height_(height),
      channels_(channels),
      values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels),
              0.0f) {}

Rgb Canvas::rgb(int x, int y) const { return {at(x, y, 0), at(x, y, 1), at(x, y, 2)}; }

void Canvas::setRgb(int x, int y, const Rgb& colour) {
    at(x, y, 0) = colour.r;
    at(x, y, 1) = colour.g;
    at(x, y, 2) = colour.b;
}

void Canvas::blendRgb(int x, int y, const Rgb& colour, float alpha) {
    // Zero or negative alpha leaves the pixel untouched, and alpha above 1 is capped so the mix
    // never passes the colour.
    if (alpha <= 0.0f) return;
    setRgb(x, y, mix(rgb(x, y), colour, std::min(alpha, 1.0f)));
}

Picture toPicture(const Canvas& canvas, std::uint32_t ditherSeed) {
    Picture picture;
    picture.width = canvas.width();
    picture.height = canvas.height();
    picture.channels = canvas.channels();
    picture.bytes.resize(static_cast<std::size_t>(picture.width) * picture.height * picture.channels);
    std::size_t i = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Triangular dither of one step: invisible as grain, enough to break up banding.
            const float dither = hashUnit(x, y, ditherSeed) - hashUnit(x, y, ditherSeed + 1U);
            for (int c = 0; c < picture.channels; ++c) {
                // Clamping before scaling keeps out-of-range paint at 0 or 255. The clamp after
                // rounding catches dither that crosses the ends: v = 255 with d = 0.6 rounds to
                // 256 and is stored as 255, and v = 0 with d = -0.6 is stored as 0.
                const float v = clamp01(canvas.at(x, y, c)) * 255.0f;
                // Alpha is not dithered: it would sprinkle dust over transparent areas.
                const float d = c == 3 ? 0.0f : dither;
                picture.bytes[i++] = static_cast<std::uint8_t>(std::clamp(std::lround(v + d), 0L, 255L));
            }
        }
    }
    return picture;
}

}  // namespace datatools
