#include "gui/gui_slider.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"

namespace demogui {
namespace {

const Color4 kFilledPart{0.82f, 0.86f, 1.0f, 1.0f};
const Color4 kFilledPartDisabled{0.8f, 0.8f, 0.8f, 0.9f};
constexpr int kNotch = 2;  // pixels of the knob at each edge where it meets the label

}  // namespace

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
    const int knobX = x_ + static_cast<int>(static_cast<float>(width_) * position_);
    // The stretch left of the knob is tinted, so the place reads at a glance also where the
    // knob itself stays short.
    fillRect(x_ + 1, y_ + 1, std::max(knobX - x_ - 1, 0), height_ - 2, enabled_ ? kFilledPart : kFilledPartDisabled);
    drawText(x_ + width_ / 2, y_ + height_ / 2 - 1, label_, ink(), kTextCentred);
    // Across the label the knob is only a notch at each edge: a line through the digits would
    // read as one of them (0.5 as "0|5", -8 as -3).
    const int labelWidth = textWidth(label_);
    const int labelLeft = x_ + width_ / 2 - labelWidth / 2 - 2;
    const int labelRight = labelLeft + labelWidth + 4;
    if (knobX < labelLeft || knobX > labelRight) {
        drawLine(knobX, y_, knobX, y_ + height_, ink());
        return;
    }
    drawLine(knobX, y_, knobX, y_ + kNotch, ink());
    drawLine(knobX, y_ + height_ - kNotch, knobX, y_ + height_, ink());
}

}  // namespace demogui
