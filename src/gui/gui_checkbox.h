// A box that a left press ticks and unticks, with a label beside it.
#pragma once

#include "gui/gui_widget.h"

namespace demogui {

class GUICheckbox : public GUIWidget {
public:
    using GUIWidget::GUIWidget;

    void setLabel(const std::string& text) { label_ = text; }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }
    // Inverts the state and returns the new one.
    bool toggle() { return checked_ = !checked_; }

    void onLeftPressed() override { toggle(); }
    void draw() override;
    void update() override {}

private:
    bool checked_ = true;
    std::string label_;
};

}  // namespace demogui
