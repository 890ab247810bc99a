// A push button. It has no click handler of its own: its window reports a left-button release
// over it through onAction(name), also while it is disabled.
#pragma once

#include "gui/gui_widget.h"

namespace demogui {

class GUIButton : public GUIWidget {
public:
    using GUIWidget::GUIWidget;

    void setLabel(const std::string& text) { label_ = text; }
    const std::string& label() const { return label_; }

    void draw() override;
    void update() override {}
    // Filled (lighter blue under the pointer, grey when disabled) and outlined.
    void drawFrame() override;

private:
    std::string label_;
};

}  // namespace demogui
