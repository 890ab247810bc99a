// One line of words a "text" block of the script shows: what it says, when, for how long and in
// what look. The scene lays the lines out; the check and the timeline read them too.
#pragma once

#include <optional>
#include <string>

#include "math/color.h"
#include "math/vector3.h"

namespace democore {

struct TextLook {
    std::string font = "traveling";
    float size = 0.004f;  // world units per font pixel
    Color3 colour{0.1f, 0.1f, 0.1f};
    int fadeMs = 2000;  // each side
};

struct TextLine {
    int scriptLine = 0;  // 1-based line of the script that holds it
    std::string kind;    // "title", "line" or "credit"
    std::string words;   // as written, case kept
    int start = 0;       // ms of demo time: the fade-in begins
    int length = 0;      // ms between the end of the fade-in's start and the fade-out's start
    TextLook look;
    // Where the pen starts; without one the line takes its place from the seeded placement.
    std::optional<Vector3> position;
    // False when the line's time is wrong: it keeps its turn in the seeded placement, so the
    // other lines stay where they are, but it is not shown.
    bool shown = true;

    // The last moment it can be seen: the end of its fade-out.
    int end() const { return start + length + look.fadeMs; }
};

}  // namespace democore
