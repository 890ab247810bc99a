/*
 * Makes a GUIItemList behave as a radio group: a left press selects the item whose row lies under
 * the pointer, selectNext steps through the items and wraps, and draw puts an outlined circle
 * beside each item's text, filling the one at selected_.
 */
#include "gui/gui_radio_button.h"

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {

void GUIRadioButton::autoSize() {
    // Two font heights beyond the widest text leave room for the circle drawn left of each item.
    width_ = widestText() - 4 + 2 * fontHeight();
    height_ = contentHeight();
}

void GUIRadioButton::onLeftPressed() {
    const int rowHeight = lineHeight(1);
    const int offset = pointerRowOffset();
    // The caption is no option: a press on it selects nothing.
    if (rowHeight > 0 && offset >= 0) selected_ = offset / rowHeight;
}

void GUIRadioButton::selectNext() {
    ++selected_;
    if (selected_ >= static_cast<int>(items_.size())) selected_ = 0;
}

void GUIRadioButton::draw() {
    drawBox();
    const int rowHeight = lineHeight(1);
    const float radius = 0.3f * static_cast<float>(rowHeight);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int row = static_cast<int>(i);
        const int top = itemY(row);
        drawText(x_ + fontHeight() + 5, top, items_[i].text, ink(), kTextTopLeft);
        const int cx = x_ + rowHeight / 2 + 1;
        const int cy = top + rowHeight / 2;
        drawCircle(cx, cy, radius, ink());
        if (row == selected_) fillCircle(cx, cy, radius - 2.0f, ink());
    }
}

}  // namespace demogui
