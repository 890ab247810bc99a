/*
 * Pins down the small value types: Vector3 arithmetic and spherical conversion, colour packing,
 * operators and normalize, Range mapping, and the random generator. The generator keeps global
 * state set by demomath::seed, so each random test reseeds before it checks values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/color.h"
#include "math/random.h"
#include "math/range.h"
#include "math/vector3.h"

// b - a = (3, 4, 0), so the distance is sqrt(9 + 16) = 5.
TEST(Vector3, ArithmeticAndMetrics) {
    const Vector3 a(1, 2, 3), b(4, 6, 3);
    EXPECT_EQ(a + b, Vector3(5, 8, 6));
    EXPECT_EQ(difference(b, a), Vector3(3, 4, 0));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_FLOAT_EQ(distance(a, b), 5.0f);
    EXPECT_FLOAT_EQ(dot(a, b), 4 + 12 + 9);
    EXPECT_FLOAT_EQ(length(Vector3(3, 0, 4)), 5.0f);
}

// The spherical x is the radius, sqrt(3) for (1, 1, 1). A vector of length 1e-6 is expected to
// give all zeros.
TEST(Vector3, SphericalRoundTripAndOrigin) {
    const Vector3 s = toSpherical(1, 1, 1);
    EXPECT_FLOAT_EQ(s.x, std::sqrt(3.0f));
    const Vector3 back = fromSpherical(s.x, s.y, s.z);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    EXPECT_NEAR(back.z, 1, 1e-5);
    EXPECT_EQ(toSpherical(0.000001f, 0, 0), Vector3(0, 0, 0));
}

// The green byte 0x80 is 128, and 128 / 255 ≈ 0.50196. The += result is the updated colour itself.
TEST(Color3, PackedAndOperators) {
    const Color3 c = Color3::fromPackedRGB(0xFF8000);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    Color3 d(0.5f, 0.5f, 0.5f);
    EXPECT_EQ((d += Color3(0.5f, 0, 0)), Color3(1, 0.5f, 0.5f));
    EXPECT_EQ(d, Color3(1, 0.5f, 0.5f));
    EXPECT_NE(d, Color3(1, 0.5f, 0.25f));
    EXPECT_EQ(lerp(Color3(0, 0, 0), Color3(1, 2, 3), 2.0f), Color3(2, 4, 6));  // t is not clamped
}

// normalize writes the unit colour back into its operand, except near zero, where it returns zero
// and leaves the operand alone. For example, (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
TEST(Color3, NormalizeStoresResultUnlessNearZero) {
    struct Case {
        Color3 in, result, after;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0.000001f, 0, 0}, {0, 0, 0}, {0.000001f, 0, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}},
    };
    for (auto c : cases) {
        Color3 operand = c.in;
        const Color3 result = normalize(operand);
        EXPECT_NEAR(result.r, c.result.r, 1e-6);
        EXPECT_NEAR(result.b, c.result.b, 1e-6);
        EXPECT_NEAR(operand.r, c.after.r, 1e-6);
        EXPECT_NEAR(operand.b, c.after.b, 1e-6);
    }
}

// *= scales r, g and b in place and keeps a and alphaScale, but the returned copy has alphaScale
// back at 1. normalize leaves alpha out of the length: (0, 3, 4) becomes g 0.6.
TEST(Color4, AlphaScaleStartsAtOneAndScalingKeepsAlpha) {
    Color4 c(1, 0, 0, 0.5f);
    EXPECT_EQ(c.alphaScale, 1.0f);
    c.alphaScale = 0.25f;
    const Color4 scaled = c *= 2.0f;
    EXPECT_EQ(c.r, 2.0f);
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_EQ(c.alphaScale, 0.25f);
    EXPECT_EQ(scaled.alphaScale, 1.0f);
    Color4 zero(0, 0, 0, 0.3f);
    const Color4 n = normalize(zero);
    EXPECT_EQ(n.a, 0.3f);
    EXPECT_EQ(n.r, 0.0f);
    Color4 unit(0, 3, 4, 0.7f);
    normalize(unit);
    EXPECT_FLOAT_EQ(unit.g, 0.6f);
    EXPECT_FLOAT_EQ(unit.a, 0.7f);
}

// normalize clamps to [0, 1], and an empty range gives 0 / 0 = NaN. lerp is unclamped: 2 + 2 · 2 =
// 6. blend mixes the ends: (2 + 4) / 2 = 3 and (4 + 8) / 2 = 6.
TEST(Range, LerpNormalizeAndBlend) {
    const Range r(2, 4);
    EXPECT_EQ(r.normalize(1), 0.0f);
    EXPECT_EQ(r.normalize(5), 1.0f);
    EXPECT_EQ(r.normalize(3), 0.5f);
    EXPECT_TRUE(std::isnan(Range(2, 2).normalize(2)));
    EXPECT_EQ(Range(4, 2).lerp(0.5f), 3.0f);
    EXPECT_EQ(r.lerpClamped(-1), 2.0f);
    EXPECT_EQ(r.lerpClamped(2), 4.0f);
    EXPECT_EQ(r.lerp(2), 6.0f);
    EXPECT_EQ(r.blend(Range(4, 8), 0.5f), Range(3, 6));
    demomath::seed(1);
    for (int i = 0; i < 100; ++i) {
        const float v = r.random();
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 4.0f);
    }
}

// The first two words for seed 5489 pin the generator's exact sequence. Reseeding with 42 must
// replay all 2000 floats bit for bit.
TEST(Random, ReferenceSequenceAndRepeatability) {
    demomath::seed(5489);
    EXPECT_EQ(demomath::nextWord(), 3499211612u);
    EXPECT_EQ(demomath::nextWord(), 581869302u);
    demomath::seed(42);
    std::vector<float> first;
    for (int i = 0; i < 2000; ++i) first.push_back(demomath::uniform());
    demomath::seed(42);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(demomath::uniform(), first[i]);
}

// randomIndex(1) has only 0 to give. Over 20000 draws, the mean of z must stay within 0.03 of 0.
TEST(Random, DerivedDraws) {
    demomath::seed(7);
    double zSum = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 v = demomath::randomUnitVector();
        ASSERT_NEAR(length(v), 1.0f, 1e-5);
        ASSERT_GE(v.z, -1.0f);
        ASSERT_LE(v.z, 1.0f);
        zSum += v.z;
        ASSERT_EQ(demomath::randomIndex(1), 0u);
        const float b = demomath::randomBetween(-3, -1);
        ASSERT_GE(b, -3.0f);
        ASSERT_LE(b, -1.0f);
    }
    EXPECT_NEAR(zSum / 20000, 0.0, 0.03);  // z is uniform in [-1, 1]
}

// randomUnitVector uses its first draw for the angle and its second for z. For example, a u2 of
// 0.75 gives z = 0.5 and x = sin(2π u1) · sqrt(0.75).
TEST(Random, UnitVectorDrawsU1BeforeU2) {
    demomath::seed(99);
    const float u1 = demomath::uniform();
    const float u2 = demomath::uniform();
    demomath::seed(99);
    const Vector3 v = demomath::randomUnitVector();
    EXPECT_FLOAT_EQ(v.z, 2 * u2 - 1);
    const float d = std::sqrt(1 - v.z * v.z);
    EXPECT_NEAR(v.x, std::sin(u1 * 2 * 3.141592f) * d, 1e-6);
}
