/*
 * Draws the box as a square outline one pixel inside the widget's top-left corner, crosses it with
 * two diagonals while checked, then draws the label.
 */
#include "gui/gui_checkbox.h"

#include "gui/gui_draw.h"

namespace demogui {

void GUICheckbox::draw() {
    const int box = height_ - 2;
    drawRectOutline(x_ + 1, y_ + 1, box, box, ink());
    if (checked_) {
        drawLine(x_ + 1, y_ + 1, x_ + height_ - 1, y_ + height_ - 2, ink());
        drawLine(x_ + 1, y_ + height_ - 2, x_ + height_ - 1, y_ + 1, ink());
    }
    drawText(x_ + width_ / 2 + 8, y_ + height_ / 2 - 1, label_, ink(), kTextCentred);
}

}  // namespace demogui
