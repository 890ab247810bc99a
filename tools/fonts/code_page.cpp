/*
 * Maps 8-bit text bytes to the Unicode characters the font baker looks up in each font.
 */
#include "code_page.h"

namespace datatools {
namespace {

// Windows-1252 bytes 0x80-0x9F.
constexpr char32_t kWindowsRange[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t characterForByte(int byte) {
    // Bytes below 32, above 255 and 127 have no character. Bytes outside 128-159 map to the same
    // Unicode value, as 0x41 maps to U+0041.
    if (byte < 32 || byte > 255 || byte == 127) return 0;
    if (byte >= 0x80 && byte < 0xA0) return kWindowsRange[byte - 0x80];
    return static_cast<char32_t>(byte);
}

}  // namespace datatools
