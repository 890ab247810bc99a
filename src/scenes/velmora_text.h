// The words of the production: title card, poem and credits, with their timings, and the
// placement that scatters them through the space in front of the text camera.
#pragma once

#include <array>
#include <string_view>

#include "scenes/text_layer.h"

namespace democore {

struct TimedLine {
    std::string_view text;
    int start;     // ms of demo time
    int duration;  // ms
};

inline constexpr int kTitleLineCount = 3;
inline constexpr int kPoemLineCount = 85;
inline constexpr int kCreditLineCount = 4;
inline constexpr int kTextLineCount = kTitleLineCount + kPoemLineCount + kCreditLineCount;

// All lines in the order they are added (title, poem, credits).
const std::array<TimedLine, kTextLineCount>& velmoraLines();

// Adds every line to the layer, each at a fresh random position; the draws follow the
// generator's current state, so seeding first makes the layout repeatable.
void addVelmoraText(TextLayer& layer);

// Where a line is placed, from the three draws made for it.
Vector3 randomTextPosition();

inline constexpr float kTextSize = 0.004f;

}  // namespace democore
