// Where the poem view draws a word that its style moves towards or away from the reader. Seen
// from the camera, such a word must stay on its own line whatever the scroll and the fly-in do,
// so it is placed along the rays from the eye through its place on the line: it looks like the
// plain word scaled about the start of its baseline, larger when nearer.
#pragma once

#include "math/vector3.h"

namespace poemdisk {

// The word's vertical extent and the line spacing around it, world units, y up.
struct WordMetrics {
    float ascent = 0.0f;    // highest glyph top above the baseline
    float descent = 0.0f;   // lowest glyph bottom below the baseline (0 when none goes below)
    float lineStep = 0.0f;  // baseline to baseline
    float xHeight = 0.0f;   // top of the lower-case letters above the baseline
};

struct WordPlacement {
    Vector3 anchor;      // the start of the word's baseline, at the depth it is drawn at
    float scale = 1.0f;  // its size on screen relative to the plain word's
};

// How much larger than a plain word this word may look and still stay between the baseline of
// the line above and the lower-case tops of the line below. Never below 1.
float largestScale(const WordMetrics& metrics);

// The word whose baseline starts at (penX, baselineY, 0) on its line, moved to `depth` (towards
// the eye when positive) as seen from `eye`, and held at largestScale when nearer would not fit.
WordPlacement placeWord(const Vector3& eye, float penX, float baselineY, float depth, const WordMetrics& metrics);

}  // namespace poemdisk
