// Drawing a fragment program over the whole bound target with no geometry of its own: one
// triangle that covers the viewport, made by the engine's vertex shader from the vertex index.
#pragma once

namespace democore {

// "#version 410 core"; gives the fragment shader no inputs, so any fragment source links to it.
extern const char* const kFullScreenVertexSource;

// Draws the covering triangle with the program in use.
void drawFullScreen();

}  // namespace democore
