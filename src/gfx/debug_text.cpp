#include "gfx/debug_text.h"

#include <GL/glew.h>

#include "gfx/font_manager.h"

namespace democore {
namespace {

constexpr float kLeft = 5.0f;
constexpr float kTop = 20.0f;
// The flags the facility has always passed; none of them moves the text.
constexpr int kFlags = 10;

}  // namespace

DebugText& DebugText::instance() {
    static DebugText text;
    return text;
}

void DebugText::draw() const {
    // With nothing to show the font is not even looked up: a production without the debug
    // font would otherwise log its absence every frame.
    if (lines_.empty()) return;
    const Font* font = FontManager::instance().getFont(kFontName);
    if (font == nullptr) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    float y = kTop;
    for (const std::string& line : lines_) {
        font->drawText(kLeft, y, line, 1.0f, kFlags, true);
        y += font->textHeight();
    }
    glDisable(GL_BLEND);
}

}  // namespace democore
