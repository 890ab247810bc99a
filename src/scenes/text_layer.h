// Lines of text in space, each faded in and out by demo time, all in one font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scenes/text_item.h"

namespace democore {

class TextLayer {
public:
    // A new font starts a new text: the items are dropped.
    void setFont(const std::string& name);
    const std::string& fontName() const { return fontName_; }

    // Appends an item shown from `start` for `duration` ms, with a fade on each side (2 s unless
    // told). Draws its two spin values from the process-wide generator.
    TextItem& add(const std::string& text, const Vector3& position, float size, const Color3& colour, int start,
                  int duration, int fadeMs = kFadeMs);
    const std::vector<std::unique_ptr<TextItem>>& items() const { return items_; }

    // Draws the items shown at the current demo time, in 3D, each with its font.
    void draw() const;

    static constexpr int kFadeMs = 2000;

private:
    std::string fontName_;
    std::vector<std::unique_ptr<TextItem>> items_;
};

}  // namespace democore
