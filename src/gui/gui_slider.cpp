#include "gui/gui_slider.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"

namespace demogui {

void GUISlider::setRange(float minimum, float maximum, float value) {
    minimum_ = minimum;
    maximum_ = maximum;
    setValue(value);
}

void GUISlider::setValue(float value) {
    value_ = std::clamp(value, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
    // An empty range has nowhere to put the knob but the left end.
    const float span = maximum_ - minimum_;
    position_ = span != 0.0f ? (value_ - minimum_) / span : 0.0f;
}

void GUISlider::followPointer() {
    if (width_ <= 1) return;
    position_ = static_cast<float>(mouseX() - x_) / static_cast<float>(width_ - 1);
    value_ = (maximum_ - minimum_) * position_ + minimum_;
}

void GUISlider::drawFrame() {
    fillRect(x_, y_, width_, height_, fill());
    drawRectOutline(x_, y_, width_, height_, ink());
    Color4 middle = widgetPalette().widgetDisabledInk;
    middle.a *= 0.5f;
    drawLine(x_, y_ + height_ / 2, x_ + width_, y_ + height_ / 2, middle);
}

void GUISlider::draw() {
    drawFrame();
    drawText(x_ + width_ / 2, y_ + height_ / 2 - 1, label_, ink(), kTextCentred);
    const int knobX = x_ + static_cast<int>(static_cast<float>(width_) * position_);
    drawLine(knobX, y_, knobX, y_ + height_, ink());
}

}  // namespace demogui
