/*
 * Bakes one font into a glyph page and its metrics with FreeType. bakeFont renders every byte from
 * 32 to 255 through the code page and hands the padded bitmap sizes to the packer. It then copies
 * the coverage into the alpha of a white RGBA page and collects the kerning pairs. Every step that
 * can fail runs before `font` is assigned, so a failure leaves the caller's font as it was.
 */
#include "font_baker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <memory>

#include "code_page.h"
#include "glyph_packer.h"

namespace datatools {
namespace {

constexpr int kFirstByte = 32;
constexpr int kLastByte = 255;
// A transparent pixel inside each glyph rectangle keeps linear filtering from cutting edges,
// and one more between rectangles keeps neighbours from bleeding in.
constexpr int kPadding = 1;
constexpr int kSpacing = 1;

// The deleters let unique_ptr release FreeType objects on every early return; because `face` is
// declared after `library`, the face is destroyed before its library.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

struct GlyphBitmap {
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
};

FT_UInt glyphIndexForByte(FT_Face face, int byte) {
    const char32_t character = characterForByte(byte);
    // Index 0 is FreeType's missing glyph, so a byte without a character, or a character the font
    // lacks, renders as that glyph.
    return character == 0 ? 0 : FT_Get_Char_Index(face, character);
}

bool renderGlyph(FT_Face face, FT_UInt index, GlyphBitmap& glyph) {
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    // Advances are in 26.6 fixed point, so 640 units divided by 64 gives 10 pixels.
    glyph.advance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0));
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    const int pitch = bitmap.pitch;
    for (int r = 0; r < glyph.rows; ++r) {
        // A negative pitch means the buffer stores its rows bottom-up, so they are read from the
        // end to keep row 0 at the top.
        const std::uint8_t* row =
            pitch >= 0 ? bitmap.buffer + r * pitch : bitmap.buffer + (glyph.rows - 1 - r) * -pitch;
        for (int c = 0; c < glyph.width; ++c) glyph.coverage[static_cast<std::size_t>(r) * glyph.width + c] = row[c];
    }
    return true;
}

// Only alpha carries the glyph shapes: copyCoverage writes nothing but the alpha bytes of this
// white page.
Picture blankPage(int size) {
    Picture page;
    page.width = page.height = size;
    page.channels = 4;
    page.bytes.assign(static_cast<std::size_t>(size) * size * 4, 255);
    for (std::size_t i = 3; i < page.bytes.size(); i += 4) page.bytes[i] = 0;
    return page;
}

void copyCoverage(const GlyphBitmap& bitmap, int x, int y, Picture& page) {
    for (int r = 0; r < bitmap.rows; ++r) {
        for (int c = 0; c < bitmap.width; ++c) {
            const std::size_t pixel = static_cast<std::size_t>(y + r) * page.width + (x + c);
            page.bytes[pixel * 4 + 3] = bitmap.coverage[static_cast<std::size_t>(r) * bitmap.width + c];
        }
    }
}

std::vector<KerningPair> kerningPairs(FT_Face face) {
    std::vector<KerningPair> pairs;
    if (!FT_HAS_KERNING(face)) return pairs;
    // Every pair of the 224 bytes is queried. Pairs with a missing glyph or a rounded amount of 0
    // are dropped, and the list stays in byte order.
    for (int first = kFirstByte; first <= kLastByte; ++first) {
        const FT_UInt left = glyphIndexForByte(face, first);
        if (left == 0) continue;
        for (int second = kFirstByte; second <= kLastByte; ++second) {
            const FT_UInt right = glyphIndexForByte(face, second);
            FT_Vector delta{};
            if (right == 0 || FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0) continue;
            const int amount = static_cast<int>(std::lround(delta.x / 64.0));
            if (amount != 0) pairs.push_back({first, second, amount});
        }
    }
    return pairs;
}

}  // namespace

bool bakeFont(const FontSpec& format, BakedFont& font, std::string& error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    LibraryHandle library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), format.fontFile.c_str(), 0, &rawFace) != 0) {
        error = "cannot open font " + format.fontFile;
        return false;
    }
    FaceHandle face(rawFace);
    // A width of 0 tells FreeType to use the height for both, so pixelSize sets the em height in
    // pixels.
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(format.pixelSize)) != 0) {
        error = "cannot size font " + format.fontFile + " to " + std::to_string(format.pixelSize) + " pixels";
        return false;
    }

    std::vector<GlyphBitmap> bitmaps(kLastByte - kFirstByte + 1);
    std::vector<PackSize> sizes(bitmaps.size());
    for (int byte = kFirstByte; byte <= kLastByte; ++byte) {
        GlyphBitmap& bitmap = bitmaps[byte - kFirstByte];
        if (!renderGlyph(face.get(), glyphIndexForByte(face.get(), byte), bitmap)) {
            error = "cannot render character " + std::to_string(byte) + " of " + format.fontFile;
            return false;
        }
        // Empty bitmaps, such as the space, keep a zero size so the packer gives them no
        // rectangle. Padding adds 2 to each side, so a 7 by 9 bitmap needs 9 by 11.
        if (bitmap.width > 0 && bitmap.rows > 0) {
            sizes[byte - kFirstByte] = {bitmap.width + 2 * kPadding, bitmap.rows + 2 * kPadding};
        }
    }
    std::vector<PackPosition> positions;
    const int pageSize = smallestPage(sizes, kSpacing, positions);
    if (pageSize == 0) {
        error = "the glyphs of " + format.fontFile + " do not fit on one page";
        return false;
    }

    // Resetting first means a reused BakedFont keeps no glyphs or kernings from an earlier bake.
    font = BakedFont{};
    font.face =
        std::string(face->family_name ? face->family_name : "") + " " + (face->style_name ? face->style_name : "");
    font.size = format.pixelSize;
    font.lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0));
    // The ascender is rounded up to whole pixels: 1000 units is 15.625 pixels, and (1000 + 63) /
    // 64 gives 16.
    font.base = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    font.pageSize = pageSize;
    font.padding = kPadding;
    font.spacing = kSpacing;
    font.pageFile = format.name + "_0.png";
    font.page = blankPage(pageSize);
    for (int byte = kFirstByte; byte <= kLastByte; ++byte) {
        const std::size_t i = static_cast<std::size_t>(byte - kFirstByte);
        const GlyphBitmap& bitmap = bitmaps[i];
        BakedGlyph glyph;
        glyph.id = byte;
        glyph.xadvance = bitmap.advance;
        // Every byte gets a char entry, 224 in all, but only bytes with a bitmap get a place on
        // the page; the others carry just their advance.
        if (sizes[i].width > 0) {
            glyph.x = positions[i].x;
            glyph.y = positions[i].y;
            glyph.width = sizes[i].width;
            glyph.height = sizes[i].height;
            glyph.xoffset = bitmap.left - kPadding;
            // The offsets subtract the padding so the ink lands where FreeType placed it: with
            // base 16, top 12 and padding 1, yoffset is 3.
            glyph.yoffset = font.base - bitmap.top - kPadding;
            copyCoverage(bitmap, glyph.x + kPadding, glyph.y + kPadding, font.page);
        }
        font.glyphs.push_back(glyph);
    }
    font.kernings = kerningPairs(face.get());
    return true;
}

}  // namespace datatools
