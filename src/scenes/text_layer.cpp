/*
 * Holds owned TextItems for one layer font. add turns a start, duration and fade into the item's
 * fade-in and fade-out ranges, and draws its two spin values from the shared generator. draw runs
 * every frame: it sets blending and depth state, picks each active item's font (its own or the
 * layer's), and draws it in 3D with its faded colour.
 */
#include "scenes/text_layer.h"

#include <GL/glew.h>

#include "core/demo_system.h"
#include "gfx/font_manager.h"
#include "math/random.h"

namespace democore {

void TextLayer::setFont(const std::string& name) {
    fontName_ = name;
    // Changing the font drops every item, so the font must be set before any add.
    items_.clear();
}

TextItem& TextLayer::add(const std::string& text, const Vector3& position, float size, const Color3& colour, int start,
                         int duration, int fadeMs) {
    auto item = std::make_unique<TextItem>();
    item->text = text;
    item->position = position;
    item->size = size;
    item->colour = colour;
    const float begin = static_cast<float>(start);
    // Example: start 10000, duration 3000 and fade 2000 give fadeIn 10000–12000 and fadeOut
    // 13000–15000. The item is active from 10000 to 15000.
    const float end = static_cast<float>(start) + static_cast<float>(duration);
    const auto fade = static_cast<float>(fadeMs);
    item->fadeIn = Range(begin, begin + fade);
    item->fadeOut = Range(end, end + fade);
    item->visible = true;
    // Each add consumes exactly two generator draws. placeTextLines matches this for hidden lines.
    item->spinA = demomath::randomBetween(-10.0f, 10.0f);
    item->spinB = demomath::randomBetween(-5.0f, 5.0f);
    items_.push_back(std::move(item));
    // The reference stays valid after later adds, because the vector holds unique_ptrs and growing
    // it moves pointers, not items.
    return *items_.back();
}

void TextLayer::draw() const {
    const int t = DemoSystem::instance().getTime();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // The layer's font is asked for every frame, so a missing one is said before any line shows;
    // items mostly share it, and another is looked up only when the name changes.
    const std::string* fontName = &fontName_;
    Font* font = FontManager::instance().getFont(fontName_);
    for (const auto& item : items_) {
        if (!item->isActiveAt(t)) continue;
        const std::string& name = item->font.empty() ? fontName_ : item->font;
        // Compares names by contents. Consecutive items with the same font skip the lookup.
        if (*fontName != name) {
            fontName = &name;
            font = FontManager::instance().getFont(name);
        }
        const float alpha = item->alphaAt(t);
        useWithAlpha(item->colour, alpha);
        // The colour is set even for skipped items. A missing font, near-zero alpha or a hidden
        // item draws nothing.
        if (font && alpha > 0.00001f && item->visible) font->drawText3D(item->position, item->text, item->size);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Restores the blending and depth state that the 3D passes after it expect.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace democore
