#include "gfx/font.h"

#include <GL/glew.h>

namespace democore {

namespace {

// Text is bytes; a byte above 127 is the character code 128–255, as in Latin-1 text.
int characterCode(char byte) { return static_cast<unsigned char>(byte); }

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
        if (glyph) width += static_cast<float>(glyph->xadvance + kerningAfter(*glyph, text, i)) * scale_;
    }
    return width;
}

float Font::textHeight() const { return static_cast<float>(base_) * scale_; }

}  // namespace democore
