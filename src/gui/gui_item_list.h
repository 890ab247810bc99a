// What the list box and the radio group share: a caption over rows of (text, value) items, one
// of them selected.
#pragma once

#include <string>
#include <vector>

#include "gui/gui_widget.h"

namespace demogui {

struct GUIItem {
    std::string text;
    int value = 0;
};

class GUIItemList : public GUIWidget {
public:
    using GUIWidget::GUIWidget;

    void setCaption(const std::string& text) { caption_ = text; }
    const std::string& caption() const { return caption_; }
    // Appends and sizes the widget again.
    void addItem(const std::string& text, int value);
    // Empties the list (the selection goes back to 0) and sizes the widget again.
    void clearItems();
    // Clamped into the list; an empty list selects 0.
    void setSelected(int index);
    int selected() const { return selected_; }
    // The value of the selected item (0 when the list is empty).
    int selectedValue() const;
    const std::vector<GUIItem>& items() const { return items_; }

    void update() override {}

protected:
    // Pixels from the top of the item rows to the pointer.
    int pointerRowOffset() const;
    // Top of item row i.
    int itemY(int index) const;
    int captionOffset() const;
    // Widest of the item texts and the caption.
    int widestText() const;
    // Rows plus the caption's row when there is one.
    int contentHeight() const;
    // Fill, outline and caption.
    void drawBox() const;

    std::vector<GUIItem> items_;
    int selected_ = 0;
    std::string caption_;
};

}  // namespace demogui
