// Opaque and translucent colours, single precision, never clamped.
#pragma once

#include <cstdint>

struct Color3 {
    float r = 0.0f, g = 0.0f, b = 0.0f;

    Color3() = default;
    Color3(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}

    // From 0x00RRGGBB.
    static Color3 fromPackedRGB(std::uint32_t packed);

    bool operator==(const Color3& d) const { return r == d.r && g == d.g && b == d.b; }
    bool operator!=(const Color3& d) const { return !(*this == d); }
    Color3 operator*(float s) const { return {r * s, g * s, b * s}; }
    Color3 operator+(const Color3& d) const { return {r + d.r, g + d.g, b + d.b}; }
    Color3 operator-(const Color3& d) const { return {r - d.r, g - d.g, b - d.b}; }
    Color3& operator*=(float s) { return *this = *this * s; }
    Color3& operator+=(const Color3& d) { return *this = *this + d; }
    Color3& operator-=(const Color3& d) { return *this = *this - d; }
};

struct Color4 {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    // Multiplies the alpha only when the colour is applied; fades change this and keep `a`.
    float alphaScale = 1.0f;

    Color4() = default;
    Color4(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    Color4 operator*(float s) const { return {r * s, g * s, b * s, a}; }
    // Scales r, g, b in place; the returned copy has alphaScale 1.
    Color4 operator*=(float s);
};

Color3 lerp(const Color3& c, const Color3& d, float t);
// Divides by the length in place and returns it; near zero length gives (0, 0, 0) and leaves c.
Color3 normalize(Color3& c);
Color4 normalize(Color4& c);

// Set the fixed-function current colour.
void use(const Color3& c);
void useScaled(const Color3& c, float s);
void useWithAlpha(const Color3& c, float alpha);
void useScaledWithAlpha(const Color3& c, float alpha, float s);
void use(const Color4& c);
