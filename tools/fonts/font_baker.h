// Renders the glyphs of one TrueType font with FreeType onto a single white-on-transparent page.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace datatools {

struct FontSpec {
    std::string name;      // output stem: <name>.fnt and <name>_0.png
    std::string fontFile;  // the TrueType file
    int pixelSize = 0;     // em size in pixels
};

// One character, in the units of the text description: pixels on the page and from the pen.
struct BakedGlyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct KerningPair {
    int first = 0, second = 0, amount = 0;
};

struct BakedFont {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;  // from the top of a line to the baseline
    int pageSize = 0;
    int padding = 0;
    int spacing = 0;
    std::string pageFile;
    std::vector<BakedGlyph> glyphs;  // ids 32-255 in order
    std::vector<KerningPair> kernings;
    Picture page;  // RGBA, white everywhere, alpha = coverage
};

// Bytes 32-255 become glyphs 32-255. Returns false with a message in `error` when FreeType
// cannot open or size the font, or the glyphs do not fit on a 2048 page.
[[nodiscard]] bool bakeFont(const FontSpec& format, BakedFont& font, std::string& error);

}  // namespace datatools
