/*
 * Measures and draws byte strings with a bitmap font. Each byte picks a glyph by its character
 * code, and layOut walks the text once, placing each glyph's rectangle from the pen and then
 * advancing by the glyph's advance plus its kerning with the next byte. emitQuads draws that walk
 * and textBox3D measures it, so a box matches what is drawn; textWidth sums the same advances
 * without rectangles. Bytes without a glyph are skipped everywhere and add no width.
 */
#include "gfx/font.h"

#include <GL/glew.h>

#include <algorithm>

#include "core/demo_system.h"
#include "gfx/texture_manager.h"

namespace democore {

namespace {

// Text is bytes; a byte above 127 is the character code 128–255, as in Latin-1 text.
int characterCode(char byte) { return static_cast<unsigned char>(byte); }

// Added as floats: a damaged font's advance and kerning cannot overflow an int between them.
float advanceOf(const Glyph& glyph, int kerning) {
    return static_cast<float>(glyph.xadvance) + static_cast<float>(kerning);
}

}  // namespace

Font::Font(std::string name, std::string textureName) : name_(std::move(name)), textureName_(std::move(textureName)) {}

Glyph* Font::getGlyph(int id) {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const Glyph* Font::getGlyph(int id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const Glyph* Font::glyphForByte(char byte) const { return getGlyph(characterCode(byte)); }

// Kerning is looked up in the current glyph's own table under the next byte's code, so for "AV"
// the A glyph's entry for 86 applies; the last byte always gets 0.
int Font::kerningAfter(const Glyph& glyph, const std::string& text, std::size_t index) const {
    if (index + 1 >= text.size()) return 0;
    auto it = glyph.kerning.find(characterCode(text[index + 1]));
    return it == glyph.kerning.end() ? 0 : it->second;
}

// Sums advances, not glyph extents: the last glyph's full advance counts, and an xoffset overhang
// does not. Example: xadvance 12, kerning -2, scale 0.5 adds 5.
float Font::textWidth(const std::string& text) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = glyphForByte(text[i]);
        if (glyph) width += advanceOf(*glyph, kerningAfter(*glyph, text, i)) * scale_;
    }
    return width;
}

// Depends only on the font's base line, never on the text.
float Font::textHeight() const { return static_cast<float>(base_) * scale_; }

namespace {

void beginTextState(const std::string& textureName) {
    glDepthMask(GL_FALSE);
    TextureManager& textures = TextureManager::instance();
    textures.resetTextureUnits();
    textures.bindTexture(textureName, GL_TEXTURE0);
}

}  // namespace

// Example of the alignment rule: scale 1, size 2 and width 100 with kAlignRight start the pen at x
// - 100, but the glyphs span about 200, ending near x + 100.
void Font::drawText(float x, float y, const std::string& text, float size, int flags, bool windowCoordinates) const {
    glDisable(GL_DEPTH_TEST);
    if (windowCoordinates) DemoSystem::instance().orthoWindow();
    beginTextState(textureName_);

    // Alignment measures at the font's scale only, whatever the size.
    const float width = textWidth(text);
    const float height = textHeight();
    // Flags add up: kMoveUpByHeight with kMoveUpByHalfHeight moves 1.5 heights, and kAlignRight
    // with kCentreHorizontally moves 1.5 widths left.
    if (flags & kAlignRight) x -= width;
    if (flags & kMoveUpByHeight) y -= height;
    if (flags & kMoveUpByHalfHeight) y -= height / 2;
    if (flags & kCentreHorizontally) x -= width / 2;
    emitQuads(x, y, 0.0f, text, scale_ * size, false);

    glDepthMask(GL_TRUE);
    // The projection is restored only when this call switched it; glLoadIdentity then resets
    // whichever matrix is current.
    if (windowCoordinates) {
        DemoSystem::instance().restorePerspective();
        glLoadIdentity();
    }
    glDisable(GL_TEXTURE_2D);
}

// size is the whole scale here; scale_ is not applied.
void Font::drawText3D(const Vector3& position, const std::string& text, float size) const {
    glDisable(GL_DEPTH_TEST);
    beginTextState(textureName_);
    emitQuads(position.x, position.y, position.z, text, size, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
}

template <typename Visit>
void Font::layOut(float x, float y, const std::string& text, float s, bool yUp, Visit visit) const {
    // Glyph offsets grow downwards; in 3D y points up, so they are subtracted there.
    const float down = yUp ? -1.0f : 1.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = glyphForByte(text[i]);
        if (!glyph) continue;
        // Example with yUp, pen (0, 0), s 2, xoffset 2, yoffset 3, width 10, height 12: left 4,
        // right 24, top -6, bottom -30.
        const float left = x + static_cast<float>(glyph->xoffset) * s;
        const float right = left + static_cast<float>(glyph->width) * s;
        const float top = y + down * static_cast<float>(glyph->yoffset) * s;
        const float bottom = top + down * static_cast<float>(glyph->height) * s;
        visit(*glyph, left, right, top, bottom);
        // The pen moves from x as it was before the offset, so xoffset shifts only the rectangle,
        // never later glyphs.
        x += advanceOf(*glyph, kerningAfter(*glyph, text, i)) * s;
    }
}

void Font::emitQuads(float x, float y, float z, const std::string& text, float s, bool yUp) const {
    // Returns after the callers have set their GL state, so only the quads are missing from the
    // frame.
    if (glyphsHidden_) return;
    glBegin(GL_QUADS);
    // Corners go top-left, top-right, bottom-right, bottom-left, each with the matching page
    // coordinates.
    layOut(x, y, text, s, yUp, [z](const Glyph& glyph, float left, float right, float top, float bottom) {
        glTexCoord2f(glyph.uLeft, glyph.vTop);
        glVertex3f(left, top, z);
        glTexCoord2f(glyph.uRight, glyph.vTop);
        glVertex3f(right, top, z);
        glTexCoord2f(glyph.uRight, glyph.vBottom);
        glVertex3f(right, bottom, z);
        glTexCoord2f(glyph.uLeft, glyph.vBottom);
        glVertex3f(left, bottom, z);
    });
    glEnd();
}

// Laid out from the origin with yUp, the same way drawText3D lays out, so the box is relative to
// the pen.
TextBox Font::textBox3D(const std::string& text, float size) const {
    TextBox box;
    bool first = true;
    layOut(0.0f, 0.0f, text, size, true, [&](const Glyph& glyph, float left, float right, float top, float bottom) {
        if (glyph.width <= 0 || glyph.height <= 0) return;  // a blank covers nothing
        // The first visible glyph seeds the box; with none the box stays all zero and empty() is
        // true.
        if (first) box = {left, right, bottom, top};
        box.left = std::min(box.left, left);
        box.right = std::max(box.right, right);
        box.bottom = std::min(box.bottom, bottom);
        box.top = std::max(box.top, top);
        first = false;
    });
    return box;
}

// The linear search in missing stays short: it holds at most 256 distinct bytes.
std::string Font::missingCharacters(const std::string& text) const {
    std::string missing;
    for (char byte : text) {
        if (glyphForByte(byte) == nullptr && missing.find(byte) == std::string::npos) missing += byte;
    }
    return missing;
}

}  // namespace democore
