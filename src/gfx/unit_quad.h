// The quad every full-window pass draws: (0,0) to (1,1) under ortho2D(1, 1), its texture
// coordinates on unit 0 equal to its corners.
#pragma once

namespace democore {

// Sets ortho2D(1, 1), draws the quad and goes back to the perspective view.
void drawUnitQuad();
// Only the quad, under whatever projection is set.
void emitUnitQuad();

}  // namespace democore
