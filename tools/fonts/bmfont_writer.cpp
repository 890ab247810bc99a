/*
 * Turns a BakedFont into the lines of its text description in a fixed order: info, common, page,
 * the chars count and one line per glyph, then the kernings count and one line per pair.
 */
#include "bmfont_writer.h"

#include <cstdio>

namespace datatools {
namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    // snprintf stops at 511 characters plus the terminator, so a longer line, such as one holding
    // a very long face name, comes back cut short.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace

std::vector<std::string> describeFont(const BakedFont& font) {
    std::vector<std::string> lines;
    // charset "ANSI" with unicode=0: ids are bytes of the Windows Latin-1 code page.
    lines.push_back(
        format("info face=\"%s\" size=%d bold=0 italic=0 charset=\"ANSI\" unicode=0 stretchH=100 "
               "smooth=1 aa=1 padding=%d,%d,%d,%d spacing=%d,%d outline=0",
               font.face.c_str(), font.size, font.padding, font.padding, font.padding, font.padding, font.spacing,
               font.spacing));
    // The page is square, so pageSize fills both scaleW and scaleH.
    lines.push_back(
        format("common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 "
               "redChnl=4 greenChnl=4 blueChnl=4",
               font.lineHeight, font.base, font.pageSize, font.pageSize));
    lines.push_back(format("page id=0 file=\"%s\"", font.pageFile.c_str()));
    lines.push_back(format("chars count=%d", static_cast<int>(font.glyphs.size())));
    for (const BakedGlyph& g : font.glyphs) {
        // Left-justified widths pad the fields with spaces so the columns line up. Both counts
        // come from the vector sizes, so they always match the lines that follow them.
        lines.push_back(
            format("char id=%-4d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                   "xadvance=%-5d page=0  chnl=15",
                   g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance));
    }
    lines.push_back(format("kernings count=%d", static_cast<int>(font.kernings.size())));
    for (const KerningPair& k : font.kernings) {
        lines.push_back(format("kerning first=%-4d second=%-4d amount=%d", k.first, k.second, k.amount));
    }
    return lines;
}

}  // namespace datatools
