/*
 * Builds the list box on GUIItemList's layout. A press maps the pointer to a row, a key searches
 * the items by first letter, and drawing marks the selected row with a bar.
 */
#include "gui/gui_list_box.h"

#include <cctype>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {

void GUIListBox::autoSize() {
    width_ = widestText() + 8;
    height_ = contentHeight();
}

void GUIListBox::onLeftPressed() {
    const int rowHeight = lineHeight(1);
    // E.g. with rows 16 pixels high, an offset of 40 selects row 2; a press below the last row
    // selects the last row, through setSelected's clamp.
    const int offset = pointerRowOffset();
    // The caption is no item: a press on it selects nothing.
    if (rowHeight > 0 && offset >= 0) setSelected(offset / rowHeight);
}

void GUIListBox::onKey(int code) {
    // Codes outside 0–255 are ignored, which keeps std::tolower in its defined range; the first
    // match always wins, so pressing the same letter again stays on it.
    if (code < 0 || code > 255) return;
    const int wanted = std::tolower(code);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& text = items_[i].text;
        if (text.empty() || std::tolower(static_cast<unsigned char>(text[0])) != wanted) continue;
        selected_ = static_cast<int>(i);
        return;
    }
}

void GUIListBox::draw() {
    drawBox();
    const int rowHeight = lineHeight(1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int row = static_cast<int>(i);
        const int top = itemY(row);
        if (row == selected_) fillRect(x_, top, width_, rowHeight, widgetPalette().widgetDisabledInk);
        drawText(x_ + 3, top, items_[i].text, ink(), kTextTopLeft);
    }
}

}  // namespace demogui
