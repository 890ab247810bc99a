// The spline editor's value axis: the stretch of values the band shows, fitted to a spline's own
// values, and the round values marked on it with labelled lines.
#pragma once

#include <string>
#include <vector>

namespace demogui {

struct ValueRange {
    float low = 0.0f;   // at the band's top edge
    float high = 1.0f;  // at its bottom edge
    bool operator==(const ValueRange&) const = default;
};

// 0 to 1 when every value lies within it (the editor's own scale); otherwise the values' span
// widened by a tenth on each side (a single value: half a unit or a tenth of its size around it).
ValueRange fittedValueRange(const std::vector<float>& values);

struct ValueLine {
    float value = 0.0f;
    std::string label;
};

// The round values within the range, at the smallest step of 1, 2 or 5 times a power of ten that
// makes fewer than ten steps of the range, each with its label.
std::vector<ValueLine> valueLines(const ValueRange& range);

}  // namespace demogui
