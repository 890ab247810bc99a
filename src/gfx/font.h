// A bitmap font: glyph rectangles on one texture page, measured and drawn in 2D or 3D.
#pragma once

#include <map>
#include <string>

#include "math/vector3.h"

namespace democore {

struct Glyph {
    int id = 0;
    int x = 0, y = 0;  // top-left corner on the page, pixels
    int width = 0, height = 0;
    int xoffset = 0, yoffset = 0;  // from the pen to the glyph's top-left corner; y grows downwards
    int xadvance = 0;
    int page = 0, chnl = 0;
    std::map<int, int> kerning;  // next character id → extra advance in pixels
    float uLeft = 0.0f, vTop = 0.0f, uRight = 0.0f, vBottom = 0.0f;
};

// The rectangle the glyphs of a text cover, from the pen, in the units the text is drawn in.
struct TextBox {
    float left = 0.0f, right = 0.0f;
    float bottom = 0.0f, top = 0.0f;  // y up, as drawText3D draws
    bool empty() const { return right <= left || top <= bottom; }
};

class Font {
public:
    // Flags of drawText.
    static constexpr int kAlignRight = 0x04;
    static constexpr int kMoveUpByHeight = 0x10;
    static constexpr int kCentreHorizontally = 0x20;
    static constexpr int kMoveUpByHalfHeight = 0x40;

    Font(std::string name, std::string textureName);

    void setScale(float scale) { scale_ = scale; }
    float scale() const { return scale_; }
    void setBase(int base) { base_ = base; }
    int base() const { return base_; }
    const std::string& name() const { return name_; }
    const std::string& textureName() const { return textureName_; }

    // Replaces any glyph with the same id.
    void setGlyph(const Glyph& glyph) { glyphs_[glyph.id] = glyph; }
    Glyph* getGlyph(int id);
    const Glyph* getGlyph(int id) const;
    std::size_t glyphCount() const { return glyphs_.size(); }
    // The glyph that a byte of text shows: bytes are character codes 0–255.
    const Glyph* glyphForByte(char byte) const;

    float textWidth(const std::string& text) const;
    float textHeight() const;

    // Window pixels (or the current projection when windowCoordinates is false); flags as above.
    void drawText(float x, float y, const std::string& text, float size, int flags, bool windowCoordinates) const;
    // World units with y up, at the font's natural size times `size` (the font scale is not used).
    void drawText3D(const Vector3& position, const std::string& text, float size) const;
    // What drawText3D covers, from its pen; empty when no character of the text has a glyph.
    TextBox textBox3D(const std::string& text, float size) const;
    // The bytes of the text the font has no glyph for, each once, in the order they come.
    std::string missingCharacters(const std::string& text) const;

    // While set, every text is laid out and its GL state set as usual but no glyph is drawn: the
    // frame as it would be without its text, for measuring how the text stands out.
    static void setGlyphsHidden(bool hidden) { glyphsHidden_ = hidden; }
    static bool glyphsHidden() { return glyphsHidden_; }

private:
    static inline bool glyphsHidden_ = false;
    int kerningAfter(const Glyph& glyph, const std::string& text, std::size_t index) const;
    void emitQuads(float x, float y, float z, const std::string& text, float s, bool yUp) const;
    // Calls visit(glyph, left, right, top, bottom) for each character with a glyph, as laid out
    // from the pen at (x, y) at scale s; with yUp, glyph offsets are subtracted.
    template <typename Visit>
    void layOut(float x, float y, const std::string& text, float s, bool yUp, Visit visit) const;

    int base_ = 0;
    float scale_ = 1.0f;
    std::string name_;
    std::string textureName_;
    std::map<int, Glyph> glyphs_;
};

}  // namespace democore
