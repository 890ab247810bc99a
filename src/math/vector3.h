// A point or direction in space, single precision.
#pragma once

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vector3&) const = default;
};

Vector3 difference(const Vector3& a, const Vector3& b);
float length(const Vector3& a);
float distance(const Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);
// (r, theta, phi) of the point; all three 0 when the point is within 0.00001 of the origin.
Vector3 toSpherical(float x, float y, float z);
Vector3 fromSpherical(float r, float theta, float phi);
