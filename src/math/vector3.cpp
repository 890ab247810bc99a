/*
 * Small vector helpers; distance is the length of b - a, and the two spherical conversions invert
 * each other.
 */
#include "math/vector3.h"

#include <cmath>

Vector3 difference(const Vector3& a, const Vector3& b) { return a - b; }

float length(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

float distance(const Vector3& a, const Vector3& b) { return length(b - a); }

float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 toSpherical(float x, float y, float z) {
    const float r = length(Vector3(x, y, z));
    // theta is the angle from +z, phi the angle about z from +x; (0, 0, 2) gives (2, 0, 0).
    if (r < 0.00001f) return {0.0f, 0.0f, 0.0f};
    return {r, std::acos(z / r), std::atan2(y, x)};
}

Vector3 fromSpherical(float r, float theta, float phi) {
    return {std::cos(phi) * std::sin(theta) * r, std::sin(phi) * std::sin(theta) * r, std::cos(theta) * r};
}
