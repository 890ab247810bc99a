// Where the poem view puts a word at its own depth: on the ray from the eye through its place on
// the line, wherever the camera is, and never larger than fits between the lines.
#include "poemdisk/word_placement.h"

#include <gtest/gtest.h>

#include <cmath>

using poemdisk::largestScale;
using poemdisk::placeWord;
using poemdisk::WordMetrics;

namespace {

// Roughly the poem font's: 0.21 up, 0.05 down, lines 0.253 apart, lower case 0.16 high.
const WordMetrics kTallWord{0.21f, 0.05f, 0.253f, 0.16f};

// Where a point lands on the plane of the line (depth 0) seen from the eye: the same screen point.
Vector3 throughToLine(const Vector3& eye, const Vector3& p) {
    const float t = eye.z / (eye.z - p.z);
    return Vector3{eye.x + (p.x - eye.x) * t, eye.y + (p.y - eye.y) * t, 0.0f};
}

}  // namespace

TEST(WordPlacement, ANearWordStaysOnItsLineFromEveryCamera) {
    struct Camera {
        const char* name;
        Vector3 eye;
    };
    // At rest, scrolled far down, and flying in from further back.
    const Camera cameras[] = {{"rest", {0.0f, -2.0f, 10.0f}}, {"scrolled", {0.0f, -9.5f, 10.0f}},
                              {"flying", {0.0f, -4.0f, 13.2f}}};
    for (const Camera& camera : cameras) {
        for (float depth : {1.0f, -1.5f, 0.4f}) {
            SCOPED_TRACE(std::string(camera.name) + " at depth " + std::to_string(depth));
            const float penX = -1.2f, baselineY = -3.0f;
            const auto place = placeWord(camera.eye, penX, baselineY, depth, kTallWord);
            EXPECT_NEAR(place.anchor.z, depth, 1e-4f);
            const Vector3 seen = throughToLine(camera.eye, place.anchor);
            EXPECT_NEAR(seen.x, penX, 1e-4f);
            EXPECT_NEAR(seen.y, baselineY, 1e-4f);
            // Nearer looks larger, in proportion to the distance from the eye.
            EXPECT_NEAR(place.scale, camera.eye.z / (camera.eye.z - depth), 1e-4f);
        }
    }
}

TEST(WordPlacement, ANearerWordThanFitsIsHeldWhereItFits) {
    const Vector3 eye{0.0f, -2.0f, 10.0f};
    const float largest = largestScale(kTallWord);
    // Up to the baseline above: 0.253 / 0.21; down to the lower case below: 0.093 / 0.05.
    EXPECT_NEAR(largest, 0.253f / 0.21f, 1e-5f);
    for (float depth : {3.0f, 10.0f, 25.0f}) {
        SCOPED_TRACE(depth);
        const auto place = placeWord(eye, 0.5f, -1.0f, depth, kTallWord);
        EXPECT_NEAR(place.scale, largest, 1e-5f);
        EXPECT_LT(place.anchor.z, eye.z);
        const Vector3 seen = throughToLine(eye, place.anchor);
        EXPECT_NEAR(seen.y, -1.0f, 1e-4f);
    }
    // A word without ascent or descent is never held; a plain word is not moved at all.
    EXPECT_GE(largestScale({0.0f, 0.0f, 0.253f, 0.16f}), 100.0f);
    const auto plain = placeWord(eye, 0.5f, -1.0f, 0.0f, kTallWord);
    EXPECT_EQ(plain.anchor, (Vector3{0.5f, -1.0f, 0.0f}));
    EXPECT_EQ(plain.scale, 1.0f);
    // Depths that are no number ("nan", "inf" in a script) leave the word plain.
    for (float broken : {NAN, INFINITY, -INFINITY}) EXPECT_EQ(placeWord(eye, 0.5f, -1.0f, broken, kTallWord).scale, 1.0f);
}
