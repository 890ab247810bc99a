// The view volume as six planes, for visibility tests against points, spheres and cubes.
#pragma once

#include <array>

#include "math/vector3.h"

namespace democore {

class Frustum {
public:
    // a·x + b·y + c·z + d = 0, with the inside where the value is positive.
    using Plane = std::array<float, 4>;

    // Reads the current GL projection and model-view matrices.
    void extract();
    // The same from two column-major 4×4 matrices, as GL stores them.
    void extractFrom(const float projection[16], const float modelView[16]);

    bool containsPoint(const Vector3& p) const;
    bool containsSphere(const Vector3& centre, float radius) const;
    bool containsCube(const Vector3& centre, float halfSize) const;

    const std::array<Plane, 6>& planes() const { return planes_; }
    void setPlane(int index, const Plane& plane) { planes_.at(index) = plane; }

private:
    float distance(const Plane& plane, const Vector3& p) const;

    // Left, right, bottom, top, near, far; all zero until extracted.
    std::array<Plane, 6> planes_{};
};

}  // namespace democore
