#include "gui/gui_slider.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"

namespace demogui {
namespace {

const Color4 kFilledPart{0.85f, 0.88f, 1.0f, 1.0f};
constexpr int kNotch = 2;  // pixels of the knob left at each edge where the label covers it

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
    // label hides the knob.
    if (enabled_) fillRect(x_ + 1, y_ + 1, std::max(knobX - x_ - 1, 0), height_ - 2, kFilledPart);
    drawLine(knobX, y_, knobX, y_ + height_, ink());
    // The label stands on a patch of the fill: no knob, middle line or tint edge runs through
    // its digits (a line through them read 0.5 as "0|5" and -8 as -3). Above and below it the
    // knob still shows as a notch.
    const int labelWidth = textWidth(label_);
    if (labelWidth > 0) {
        Color4 patch = fill();
        patch.a = 1.0f;
        fillRect(x_ + width_ / 2 - labelWidth / 2 - 2, y_ + kNotch, labelWidth + 4, height_ - 2 * kNotch, patch);
    }
    drawText(x_ + width_ / 2, y_ + height_ / 2 - 1, label_, ink(), kTextCentred);
}

}  // namespace demogui
