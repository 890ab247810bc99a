// One line of text placed in space: where it stands, and when it fades in and out.
#pragma once

#include <string>

#include "math/color.h"
#include "math/range.h"
#include "math/vector3.h"

namespace democore {

struct TextItem {
    std::string text;   // in the font's one byte per character
    std::string words;  // as the script writes them, for people
    std::string font;   // empty: the layer's font
    int scriptLine = 0; // the script line it comes from; 0 when it comes from code
    float size = 0.0f;  // world units per font pixel
    Range fadeIn;       // ms of demo time: 0 to 1 over this range
    Range fadeOut;      // ms of demo time: 1 to 0 over this range
    Color3 colour;
    Vector3 position;  // the pen's start
    bool visible = true;
    // Drawn with the item so the random sequence stays the same; nothing turns the text yet.
    float spinA = 0.0f;
    float spinB = 0.0f;

    // For people (the check, the timeline): the words as written, or the bytes drawn when the
    // item did not come from the script.
    const std::string& label() const { return words.empty() ? text : words; }

    // Outside this window the item is skipped altogether.
    bool isActiveAt(int t) const {
        const float time = static_cast<float>(t);
        return time >= fadeIn.min && time <= fadeOut.max;
    }
    float alphaAt(int t) const {
        const float time = static_cast<float>(t);
        return fadeIn.normalize(time) * (1.0f - fadeOut.normalize(time));
    }
};

}  // namespace democore
