// Placing the script's lines of text in the space in front of the text camera: each at the
// place the script gives it, or else at a place drawn from the seeded generator.
#pragma once

#include <vector>

#include "core/scene.h"
#include "gfx/font.h"
#include "script/loaded_script.h"
#include "scenes/text_layer.h"

namespace democore {

// A place drawn from the generator: three draws, in an order the layout depends on.
Vector3 randomTextPosition();

// Adds the shown lines to the layer, in order. Every line, shown or not, with or without a place
// of its own, makes its draws, so that fixing or breaking one line moves no other. The words are
// drawn in the font's one byte per character; a character the font lacks is one problem each.
std::vector<ScriptParseError> placeTextLines(TextLayer& layer, const std::vector<TextLine>& lines);

// Where the text camera (at z = 8, looking at the origin) shows a box of text drawn from `pen`,
// as fractions of the window, with a vertical field of view in degrees.
TextPlacement::Box screenBox(const TextBox& box, const Vector3& pen, float fovDegrees, float aspect);

// Where each shown item of the layer stands on screen and while it can be seen; items whose font
// is not loaded are left out.
std::vector<TextPlacement> placementsOf(const TextLayer& layer, float fovDegrees, float aspect);

// The camera the text is drawn with.
inline constexpr float kTextCameraZ = 8.0f;

}  // namespace democore
