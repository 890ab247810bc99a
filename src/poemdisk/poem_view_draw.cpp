// The poem view's drawing: the lines as glyph quads in space, then the scroll bar over them.
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/demo_system.h"
#include "poemdisk/poem.h"
#include "poemdisk/poem_view.h"
#include "poemdisk/word_placement.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"

using democore::DemoSystem;
using democore::Font;
using democore::Glyph;

namespace poemdisk {

namespace {

constexpr const char* kFontName = "debugfont";
// Font pixels to world units.
constexpr float kUnit = 0.01f;
constexpr float kLineStart = -3.5f;
constexpr float kLineSpacing = 1.1f;
// Lines this far above or below the camera, or text this far right of the margin, cannot be seen;
// skipping them keeps a huge or binary text file from stalling every frame.
constexpr float kVisibleHeight = 40.0f;
constexpr float kVisibleWidth = 100.0f;
// The bar is light: the frame behind it is black.
constexpr float kBarShade = 1.0f;

const WordStyle kPlainWord{};

// One glyph whose top edge is widened by the word's top scale; x from the pen, y from the
// baseline, all at depth z.
void emitGlyph(const Glyph& glyph, float penX, float baselineY, float z, float base, const WordStyle& style) {
    const float left = static_cast<float>(glyph.xoffset) * kUnit;
    const float right = static_cast<float>(glyph.xoffset + glyph.width) * kUnit;
    const float top = (base - static_cast<float>(glyph.yoffset)) * kUnit + baselineY;
    const float bottom = (base - static_cast<float>(glyph.yoffset + glyph.height)) * kUnit + baselineY;
    const float s = style.topScale;
    glTexCoord2f(glyph.uLeft, glyph.vTop);
    glVertex3f(left * s + penX, top, z);
    glTexCoord2f(glyph.uRight, glyph.vTop);
    glVertex3f(right * s + penX, top, z);
    glTexCoord2f(glyph.uRight, glyph.vBottom);
    glVertex3f(right + penX, bottom, z);
    glTexCoord2f(glyph.uLeft, glyph.vBottom);
    glVertex3f(left + penX, bottom, z);
}

// The word's glyph extent around the baseline, and its advance, in world units.
struct WordExtent {
    WordMetrics metrics;
    float advance = 0.0f;
};

WordExtent measureWord(const Font& font, const std::string& word, float lineStep, float xHeight) {
    WordExtent extent;
    extent.metrics.lineStep = lineStep;
    extent.metrics.xHeight = xHeight;
    const float base = static_cast<float>(font.base());
    for (char c : word) {
        const Glyph* glyph = font.glyphForByte(c);
        if (glyph == nullptr) continue;
        extent.advance += static_cast<float>(glyph->xadvance) * kUnit;
        if (glyph->height <= 0) continue;
        extent.metrics.ascent = std::max(extent.metrics.ascent, (base - static_cast<float>(glyph->yoffset)) * kUnit);
        extent.metrics.descent =
            std::max(extent.metrics.descent, (static_cast<float>(glyph->yoffset + glyph->height) - base) * kUnit);
    }
    return extent;
}

// Height of the lower-case letters, from the font's "x"; half the baseline when it has none.
float xHeightOf(const Font& font) {
    const Glyph* x = font.glyphForByte('x');
    const float base = static_cast<float>(font.base());
    return (x != nullptr && x->height > 0 ? base - static_cast<float>(x->yoffset) : base * 0.5f) * kUnit;
}

void quad(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

}  // namespace

void PoemView::draw() {
    // Other drawing may have left an orthographic projection behind.
    DemoSystem::instance().restorePerspective();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye_.x, eye_.y, eye_.z, centre_.x, centre_.y, centre_.z, up_.x, up_.y, up_.z);
    drawText();
    drawScrollBar();
}

void PoemView::drawText() {
    const Font* font = democore::FontManager::instance().getFont(kFontName);
    if (font == nullptr) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    democore::TextureManager& textures = democore::TextureManager::instance();
    textures.resetTextureUnits();
    textures.bindTexture(font->textureName(), GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const Glyph* blank = font->glyphForByte(' ');
    const float blankAdvance = blank != nullptr ? static_cast<float>(blank->xadvance) * kUnit : 0.0f;
    const float lineStep = static_cast<float>(font->base()) * kUnit * kLineSpacing;
    const float base = static_cast<float>(font->base());
    const float xHeight = xHeightOf(*font);

    glBegin(GL_QUADS);
    float penY = 0.0f;
    for (const std::string& line : poem_.lines()) {
        if (std::fabs(penY - eye_.y) < kVisibleHeight) {
            const float baselineY = penY - base * kUnit;
            float penX = kLineStart;
            std::size_t start = 0;
            while (start <= line.size() && penX < kVisibleWidth) {
                const std::size_t end = std::min(line.find(' ', start), line.size());
                const std::string word = line.substr(start, end - start);
                const auto found = styles_.find(word);
                const WordStyle& style = found != styles_.end() ? found->second : kPlainWord;
                glColor4f(style.colour.r, style.colour.g, style.colour.b, alpha_ * style.alpha);
                // A word at its own depth is placed on the rays through its place on the line.
                const WordExtent extent = measureWord(*font, word, lineStep, xHeight);
                const WordPlacement place = placeWord(eye_, penX, baselineY, style.depth, extent.metrics);
                float x = place.anchor.x;
                for (char c : word) {
                    const Glyph* glyph = font->glyphForByte(c);
                    if (glyph == nullptr) continue;
                    if (!Font::glyphsHidden()) emitGlyph(*glyph, x, place.anchor.y, place.anchor.z, base, style);
                    x += static_cast<float>(glyph->xadvance) * kUnit;
                }
                penX += extent.advance * place.scale + blankAdvance;
                start = end + 1;
            }
        }
        penY -= lineStep;
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
}

void PoemView::drawScrollBar() const {
    DemoSystem& system = DemoSystem::instance();
    system.ortho2D(1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float thumbBottom = (1.0f - scrollFraction_) * 0.65f + 0.1f;
    glBegin(GL_QUADS);
    glColor4f(kBarShade, kBarShade, kBarShade, 0.1f * alpha_);
    quad(0.94f, 0.1f, 0.95f, 0.9f);
    glColor4f(kBarShade, kBarShade, kBarShade, 0.15f * alpha_);
    quad(0.94f, thumbBottom, 0.95f, thumbBottom + 0.15f);
    glEnd();
    glDisable(GL_BLEND);
    system.restorePerspective();
}

}  // namespace poemdisk
