// The byte-to-character table of the fonts: text in scripts and poems is 8-bit, Latin-1 with the
// Windows additions (quotes, dashes, the euro) in 128-159.
#pragma once

namespace datatools {

// The Unicode character for a byte of 32-255, or 0 where the code page defines none (127 and five
// holes in 128-159); those bytes get the font's missing-glyph box.
char32_t characterForByte(int byte);

}  // namespace datatools
