#include "poemdisk/word_placement.h"

#include <algorithm>
#include <cmath>

namespace poemdisk {

float largestScale(const WordMetrics& m) {
    float largest = 1.0e6f;
    if (m.ascent > 0.0f) largest = std::min(largest, m.lineStep / m.ascent);
    if (m.descent > 0.0f) largest = std::min(largest, (m.lineStep - m.xHeight) / m.descent);
    return std::max(largest, 1.0f);
}

WordPlacement placeWord(const Vector3& eye, float penX, float baselineY, float depth, const WordMetrics& metrics) {
    WordPlacement placement;
    placement.anchor = Vector3{penX, baselineY, 0.0f};
    // The line lies at depth 0 in front of the eye; a word level with or behind the eye cannot be
    // seen there, so it is held where it still fits.
    const float distance = eye.z;
    if (!(distance > 0.0f) || !std::isfinite(depth) || depth == 0.0f) return placement;
    const float wanted = depth < distance ? distance / (distance - depth) : INFINITY;
    placement.scale = std::min(wanted, largestScale(metrics));
    // The point of the ray from the eye through the anchor at the depth of that scale.
    const float t = 1.0f / placement.scale;
    placement.anchor = Vector3{eye.x + (penX - eye.x) * t, eye.y + (baselineY - eye.y) * t, distance * (1.0f - t)};
    return placement;
}

}  // namespace poemdisk
