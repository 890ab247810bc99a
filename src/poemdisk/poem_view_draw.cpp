// The poem view's drawing: the lines as glyph quads in space, then the scroll bar over them.
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/demo_system.h"
#include "poemdisk/poem.h"
#include "poemdisk/poem_view.h"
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

// One glyph whose top edge is widened by the word's top scale, at the word's depth.
void emitGlyph(const Glyph& glyph, float penX, float penY, const WordStyle& style) {
    const float left = static_cast<float>(glyph.xoffset) * kUnit;
    const float right = static_cast<float>(glyph.xoffset + glyph.width) * kUnit;
    const float top = -static_cast<float>(glyph.yoffset) * kUnit + penY;
    const float bottom = -static_cast<float>(glyph.yoffset + glyph.height) * kUnit + penY;
    const float s = style.topScale;
    const float z = style.depth;
    glTexCoord2f(glyph.uLeft, glyph.vTop);
    glVertex3f(left * s + penX, top, z);
    glTexCoord2f(glyph.uRight, glyph.vTop);
    glVertex3f(right * s + penX, top, z);
    glTexCoord2f(glyph.uRight, glyph.vBottom);
    glVertex3f(right + penX, bottom, z);
    glTexCoord2f(glyph.uLeft, glyph.vBottom);
    glVertex3f(left + penX, bottom, z);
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

    glBegin(GL_QUADS);
    float penY = 0.0f;
    for (const std::string& line : poem_.lines()) {
        if (std::fabs(penY - eye_.y) < kVisibleHeight) {
            float penX = kLineStart;
            std::size_t start = 0;
            while (start <= line.size() && penX < kVisibleWidth) {
                const std::size_t end = std::min(line.find(' ', start), line.size());
                const std::string word = line.substr(start, end - start);
                const auto found = styles_.find(word);
                const WordStyle& style = found != styles_.end() ? found->second : kPlainWord;
                glColor4f(style.colour.r, style.colour.g, style.colour.b, alpha_ * style.alpha);
                for (char c : word) {
                    const Glyph* glyph = font->glyphForByte(c);
                    if (glyph == nullptr) continue;
                    emitGlyph(*glyph, penX, penY, style);
                    penX += static_cast<float>(glyph->xadvance) * kUnit;
                }
                penX += blankAdvance;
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
