#include "gfx/font.h"

#include <GL/glew.h>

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

int Font::kerningAfter(const Glyph& glyph, const std::string& text, std::size_t index) const {
    if (index + 1 >= text.size()) return 0;
    auto it = glyph.kerning.find(characterCode(text[index + 1]));
    return it == glyph.kerning.end() ? 0 : it->second;
}

float Font::textWidth(const std::string& text) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = glyphForByte(text[i]);
        if (glyph) width += advanceOf(*glyph, kerningAfter(*glyph, text, i)) * scale_;
    }
    return width;
}

float Font::textHeight() const { return static_cast<float>(base_) * scale_; }

namespace {

void beginTextState(const std::string& textureName) {
    glDepthMask(GL_FALSE);
    TextureManager& textures = TextureManager::instance();
    textures.resetTextureUnits();
    textures.bindTexture(textureName, GL_TEXTURE0);
}

}  // namespace

void Font::drawText(float x, float y, const std::string& text, float size, int flags, bool windowCoordinates) const {
    glDisable(GL_DEPTH_TEST);
    if (windowCoordinates) DemoSystem::instance().orthoWindow();
    beginTextState(textureName_);

    // Alignment measures at the font's scale only, whatever the size.
    const float width = textWidth(text);
    const float height = textHeight();
    if (flags & kAlignRight) x -= width;
    if (flags & kMoveUpByHeight) y -= height;
    if (flags & kMoveUpByHalfHeight) y -= height / 2;
    if (flags & kCentreHorizontally) x -= width / 2;
    emitQuads(x, y, 0.0f, text, scale_ * size, false);

    glDepthMask(GL_TRUE);
    if (windowCoordinates) {
        DemoSystem::instance().restorePerspective();
        glLoadIdentity();
    }
    glDisable(GL_TEXTURE_2D);
}

void Font::drawText3D(const Vector3& position, const std::string& text, float size) const {
    glDisable(GL_DEPTH_TEST);
    beginTextState(textureName_);
    emitQuads(position.x, position.y, position.z, text, size, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
}

void Font::emitQuads(float x, float y, float z, const std::string& text, float s, bool yUp) const {
    // Glyph offsets grow downwards; in 3D y points up, so they are subtracted there.
    const float down = yUp ? -1.0f : 1.0f;
    if (glyphsHidden_) return;
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = glyphForByte(text[i]);
        if (!glyph) continue;
        const float left = x + static_cast<float>(glyph->xoffset) * s;
        const float right = left + static_cast<float>(glyph->width) * s;
        const float top = y + down * static_cast<float>(glyph->yoffset) * s;
        const float bottom = top + down * static_cast<float>(glyph->height) * s;
        glTexCoord2f(glyph->uLeft, glyph->vTop);
        glVertex3f(left, top, z);
        glTexCoord2f(glyph->uRight, glyph->vTop);
        glVertex3f(right, top, z);
        glTexCoord2f(glyph->uRight, glyph->vBottom);
        glVertex3f(right, bottom, z);
        glTexCoord2f(glyph->uLeft, glyph->vBottom);
        glVertex3f(left, bottom, z);
        x += advanceOf(*glyph, kerningAfter(*glyph, text, i)) * s;
    }
    glEnd();
}

}  // namespace democore
