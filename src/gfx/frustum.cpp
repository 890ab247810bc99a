/*
 * Builds six planes from projection × model-view and tests shapes against them. Tests keep
 * anything possibly visible: a sphere is rejected only when wholly outside one plane, and a cube
 * only when all eight corners lie outside the same plane, so a cube outside the volume near a
 * corner can still pass.
 */
#include "gfx/frustum.h"

#include <GL/glew.h>

#include <cmath>

namespace democore {

void Frustum::extract() {
    float projection[16];
    float modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    extractFrom(projection, modelView);
}

void Frustum::extractFrom(const float projection[16], const float modelView[16]) {
    // clip = projection × model-view, column-major: element (row r, column c) is at [c * 4 + r].
    float clip[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
            clip[c * 4 + r] = sum;
        }
    }
    auto row = [&clip](int r, int c) { return clip[c * 4 + r]; };
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            Plane& plane = planes_[axis * 2 + side];
            // Row 3 plus or minus row 0, 1 or 2 gives left/right, bottom/top, near/far in that
            // order; left keeps points where x_clip > -w_clip.
            for (int c = 0; c < 4; ++c) plane[c] = row(3, c) + sign * row(axis, c);
            // Unit normals make distance() a true distance, so a sphere radius compares with it
            // directly.
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            // A degenerate matrix gives a plane without a normal; leave it unscaled rather than divide by 0.
            if (length > 0.0f) {
                for (float& value : plane) value /= length;
            }
        }
    }
}

float Frustum::distance(const Plane& plane, const Vector3& p) const {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

bool Frustum::containsPoint(const Vector3& p) const {
    for (const Plane& plane : planes_) {
        // A point exactly on a plane counts as outside.
        if (distance(plane, p) <= 0.0f) return false;
    }
    return true;
}

bool Frustum::containsSphere(const Vector3& centre, float radius) const {
    for (const Plane& plane : planes_) {
        // A centre up to just under radius outside a plane still passes.
        if (distance(plane, centre) <= -radius) return false;
    }
    return true;
}

bool Frustum::containsCube(const Vector3& centre, float halfSize) const {
    for (const Plane& plane : planes_) {
        bool anyCornerInside = false;
        // Corner bits 1, 2, 4 choose +halfSize on x, y, z; the loop stops at the first corner
        // inside.
        for (int corner = 0; corner < 8 && !anyCornerInside; ++corner) {
            const Vector3 p(centre.x + ((corner & 1) ? halfSize : -halfSize),
                            centre.y + ((corner & 2) ? halfSize : -halfSize),
                            centre.z + ((corner & 4) ? halfSize : -halfSize));
            anyCornerInside = distance(plane, p) > 0.0f;
        }
        if (!anyCornerInside) return false;
    }
    return true;
}

}  // namespace democore
