// The hand: a pale right hand, open, fingers up, drawn in sketchy chalk lines over a translucent
// body that fades away at the wrist. White, its drawing in alpha.
#pragma once

#include "canvas.h"

namespace datatools {

Canvas handDrawing(int size, std::uint32_t seed);

}  // namespace datatools
