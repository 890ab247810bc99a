/*
 * Builds colours from packed bytes, scales, interpolates and normalises them, and sets them as the
 * fixed-function GL current colour. Color3 has no alpha, so its helpers take alpha as an argument.
 * A Color4 reaches GL with a times alphaScale.
 */
#include "math/color.h"

#include <GL/glew.h>

#include <cmath>

// The top byte is ignored: 0x00FF8000 gives (1, 128/255 ≈ 0.502, 0).
Color3 Color3::fromPackedRGB(std::uint32_t packed) {
    return {static_cast<float>((packed >> 16) & 255) / 255.0f, static_cast<float>((packed >> 8) & 255) / 255.0f,
            static_cast<float>(packed & 255) / 255.0f};
}

Color4 Color4::operator*=(float s) {
    r *= s;
    g *= s;
    b *= s;
    return Color4(r, g, b, a);
}

// t is not clamped, so values outside 0 to 1 extrapolate past c or d.
Color3 lerp(const Color3& c, const Color3& d, float t) { return c + (d - c) * t; }

namespace {
// Length of (r, g, b), or 0 when it is too close to zero to divide by.
float safeLength(float r, float g, float b) {
    const float len = std::sqrt(r * r + g * g + b * b);
    return std::fabs(len) <= 0.00001f ? 0.0f : len;
}
}  // namespace

Color3 normalize(Color3& c) {
    const float len = safeLength(c.r, c.g, c.b);
    if (len == 0.0f) return Color3();
    c = Color3(c.r / len, c.g / len, c.b / len);
    return c;
}

Color4 normalize(Color4& c) {
    const float len = safeLength(c.r, c.g, c.b);
    // This zero result keeps a but has alphaScale 1. The normal result is a copy of c and keeps
    // c's alphaScale.
    if (len == 0.0f) return Color4(0.0f, 0.0f, 0.0f, c.a);
    c.r /= len;
    c.g /= len;
    c.b /= len;
    return c;
}

void use(const Color3& c) { glColor3f(c.r, c.g, c.b); }
void useScaled(const Color3& c, float s) { glColor3f(c.r * s, c.g * s, c.b * s); }
void useWithAlpha(const Color3& c, float alpha) { glColor4f(c.r, c.g, c.b, alpha); }
void useScaledWithAlpha(const Color3& c, float alpha, float s) { glColor4f(c.r * s, c.g * s, c.b * s, alpha); }
// This is the only place alphaScale is applied.
void use(const Color4& c) { glColor4f(c.r, c.g, c.b, c.a * c.alphaScale); }
