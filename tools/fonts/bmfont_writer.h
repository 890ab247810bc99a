// The text form of a baked font: BMFont-style "info", "common", "page", "chars", "char",
// "kernings" and "kerning" lines with key=value fields.
#pragma once

#include <string>
#include <vector>

#include "font_baker.h"

namespace datatools {

// The engine reads the fields by position, so the order of every line is fixed:
// common lineHeight base scaleW scaleH ..., char id x y width height xoffset yoffset xadvance page chnl,
// kerning first second amount.
std::vector<std::string> describeFont(const BakedFont& font);

}  // namespace datatools
