// A list of items, one selected: a left press selects the row under the pointer and a letter
// key selects the first item that begins with it.
#pragma once

#include "gui/gui_item_list.h"

namespace demogui {

class GUIListBox : public GUIItemList {
public:
    using GUIItemList::GUIItemList;

    // As wide as the widest text + 8, one row per item (and the caption's).
    void autoSize() override;
    void onLeftPressed() override;
    // Type-ahead: the first item whose first character is the key's, ignoring case.
    void onKey(int code) override;
    bool wantsFocus() const override { return false; }
    void draw() override;
};

}  // namespace demogui
