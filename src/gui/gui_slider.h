// A horizontal slider over a value range: pressing or dragging sets the value from the pointer.
#pragma once

#include "gui/gui_widget.h"

namespace demogui {

class GUISlider : public GUIWidget {
public:
    using GUIWidget::GUIWidget;

    void setLabel(const std::string& text) { label_ = text; }
    // Stores the bounds, then setValue(value).
    void setRange(float minimum, float maximum, float value);
    // Clamped into the range; moves the knob.
    void setValue(float value);
    float getValue() const { return value_; }
    // The knob's place as a fraction of the width.
    float position() const { return position_; }
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }

    void onLeftPressed() override { followPointer(); }
    void onLeftDown() override { followPointer(); }
    void draw() override;
    void update() override {}
    // Fill, outline and the faint line along the middle.
    void drawFrame() override;

private:
    void followPointer();

    float position_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    float value_ = 0.0f;
    std::string label_;
};

}  // namespace demogui
