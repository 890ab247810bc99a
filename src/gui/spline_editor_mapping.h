// The spline editor's axes: time runs right at timeScale milliseconds a pixel, shifted by a pan
// in pixels; values run down the window, `low` (0 unless fitted to a spline) on its top edge and
// `high` (1) on its bottom edge.
#pragma once

#include <cmath>
#include <limits>

namespace demogui {

// Truncated toward zero and kept inside int: a far-off point from a hand-edited file must not
// turn into an undefined conversion.
inline int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value < lowest ? lowest : value > highest ? highest : value));
}

struct SplineEditorMapping {
    int scrollOffset = 0;    // pixels
    float timeScale = 8.0f;  // milliseconds per pixel
    int top = 0;             // the window's y
    int height = 1;          // the window's height
    float low = 0.0f;        // the value at the top edge
    float high = 1.0f;       // the value at the bottom edge

    int timeToX(int t) const {
        return truncToInt(std::trunc(static_cast<double>(static_cast<float>(t) / timeScale)) + scrollOffset);
    }
    int xToTime(int px) const {
        return truncToInt(
            static_cast<double>(static_cast<float>(static_cast<long long>(px) - scrollOffset) * timeScale));
    }
    int valueToY(float v) const {
        return truncToInt(static_cast<double>(static_cast<float>(top) + height * ((v - low) / (high - low))));
    }
    float yToValue(int py) const {
        return low + static_cast<float>(py - top) / static_cast<float>(height) * (high - low);
    }
};

}  // namespace demogui
