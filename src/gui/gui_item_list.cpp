/*
 * Stores the items and works out where they lie. Every change to the items resizes the widget
 * through autoSize. Rows sit one line height apart below an optional caption row, and the pointer
 * offset, the row tops and the content height all use that same layout.
 */
#include "gui/gui_item_list.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"

namespace demogui {

void GUIItemList::addItem(const std::string& text, int value) {
    items_.push_back({text, value});
    autoSize();
}

void GUIItemList::clearItems() {
    items_.clear();
    selected_ = 0;
    autoSize();
}

void GUIItemList::setSelected(int index) {
    const int count = static_cast<int>(items_.size());
    // E.g. with 5 items, index 9 selects 4 and -2 selects 0.
    if (index < 0 || count == 0)
        selected_ = 0;
    else
        selected_ = std::min(index, count - 1);
}

int GUIItemList::selectedValue() const {
    // The index is checked here as well, because subclasses assign selected_ directly.
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) return 0;
    return items_[static_cast<std::size_t>(selected_)].value;
}

int GUIItemList::captionOffset() const { return caption_.empty() ? 0 : lineHeight(1); }

int GUIItemList::pointerRowOffset() const { return mouseY() - y_ - captionOffset(); }

int GUIItemList::itemY(int index) const { return y_ + lineHeight(index) + captionOffset(); }

int GUIItemList::widestText() const {
    int widest = textWidth(caption_);
    for (const GUIItem& item : items_) widest = std::max(widest, textWidth(item.text));
    return widest;
}

int GUIItemList::contentHeight() const { return lineHeight(static_cast<int>(items_.size())) + captionOffset(); }

void GUIItemList::drawBox() const {
    fillRect(x_, y_, width_, height_, fill());
    drawRectOutline(x_, y_, width_, height_, ink());
    drawText(x_ + 3, y_ + 2, caption_, ink(), kTextTopLeft);
}

}  // namespace demogui
