// A group of mutually exclusive options drawn as circles, the selected one filled.
#pragma once

#include "gui/gui_item_list.h"

namespace demogui {

class GUIRadioButton : public GUIItemList {
public:
    using GUIItemList::GUIItemList;

    void autoSize() override;
    // The row under the pointer; the group's rectangle keeps it among the items.
    void onLeftPressed() override;
    // The next item, wrapping to the first after the last.
    void selectNext();
    void draw() override;
};

}  // namespace demogui
