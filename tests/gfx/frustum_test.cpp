// Visibility tests against the planes taken from projection and model-view matrices.
#include "gfx/frustum.h"

#include <gtest/gtest.h>

#include <cmath>

using democore::Frustum;

namespace {

// Column-major, as GL stores matrices.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// gluPerspective(90°, 1, 1, 100).
const float kPerspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99.0f, -1, 0, 0, -200.0f / 99.0f, 0};

Frustum unitCube() {
    Frustum frustum;
    frustum.extractFrom(kIdentity, kIdentity);
    return frustum;
}

TEST(Frustum, IdentityMatricesGiveTheUnitCube) {
    const Frustum frustum = unitCube();
    EXPECT_TRUE(frustum.containsPoint({0, 0, 0}));
    EXPECT_TRUE(frustum.containsPoint({0.99f, -0.99f, 0.99f}));
    EXPECT_FALSE(frustum.containsPoint({1.0f, 0, 0}));  // on a plane is outside
    EXPECT_FALSE(frustum.containsPoint({0, -1.5f, 0}));
    EXPECT_FALSE(frustum.containsPoint({0, 0, 1.5f}));
}

TEST(Frustum, SphereIsOutsideOnlyWhenItsRadiusIsFullyBehindAPlane) {
    const Frustum frustum = unitCube();
    EXPECT_TRUE(frustum.containsSphere({1.5f, 0, 0}, 1.0f));   // centre 0.5 behind the right plane
    EXPECT_FALSE(frustum.containsSphere({2.0f, 0, 0}, 1.0f));  // 1.0 behind
    EXPECT_FALSE(frustum.containsSphere({0, 0, -3.0f}, 1.0f));
    EXPECT_TRUE(frustum.containsSphere({0, 0, 0}, 0.1f));
}

TEST(Frustum, CubeIsOutsideOnlyWhenNoCornerIsInsideSomePlane) {
    const Frustum frustum = unitCube();
    EXPECT_TRUE(frustum.containsCube({1.8f, 0, 0}, 1.0f));  // corners at x = 0.8 are inside
    EXPECT_FALSE(frustum.containsCube({3.0f, 0, 0}, 1.0f));
    EXPECT_FALSE(frustum.containsCube({0, 2.0f, 0}, 1.0f));  // corners on the top plane only
    EXPECT_TRUE(frustum.containsCube({0, 0, 0}, 5.0f));      // larger than the view: still visible
}

TEST(Frustum, ModelViewMovesTheVolume) {
    float translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    Frustum frustum;
    frustum.extractFrom(kIdentity, translated);
    EXPECT_TRUE(frustum.containsPoint({-5, 0, 0}));
    EXPECT_FALSE(frustum.containsPoint({0, 0, 0}));
}

TEST(Frustum, PerspectivePlanesAreNormalisedToWorldDistances) {
    Frustum frustum;
    frustum.extractFrom(kPerspective, kIdentity);
    for (const Frustum::Plane& plane : frustum.planes()) {
        EXPECT_NEAR(std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(frustum.containsPoint({0, 0, -50}));
    EXPECT_TRUE(frustum.containsPoint({40, 0, -50}));
    EXPECT_FALSE(frustum.containsPoint({60, 0, -50}));
    EXPECT_FALSE(frustum.containsPoint({0, 0, -0.5f}));    // in front of the near plane
    EXPECT_FALSE(frustum.containsPoint({0, 0, -150.0f}));  // beyond the far plane
    // (-60, 0, -50) is 10/√2 ≈ 7.07 units outside the left plane.
    EXPECT_FALSE(frustum.containsSphere({-60, 0, -50}, 7.0f));
    EXPECT_TRUE(frustum.containsSphere({-60, 0, -50}, 7.2f));
}

TEST(Frustum, ZeroPlanesContainNoPointButEverySphere) {
    const Frustum frustum;  // as created at start-up, before any extraction
    EXPECT_FALSE(frustum.containsPoint({0, 0, 0}));
    EXPECT_TRUE(frustum.containsSphere({0, 0, 0}, 1.0f));
}

}  // namespace
