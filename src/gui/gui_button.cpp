/*
 * Draws a button as a filled, outlined rectangle with its label centred. The fill comes from the
 * widget palette and depends on whether the button is enabled and whether the mouse lies inside
 * it.
 */
#include "gui/gui_button.h"

#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"

namespace demogui {

void GUIButton::drawFrame() {
    democore::setLineWidth(1.0f);
    const WidgetPalette& palette = widgetPalette();
    // Disabled is checked first, so a disabled button never shows the hover colour.
    const Color4& background = !enabled_                      ? palette.widgetDisabledBackground
                               : contains(mouseX(), mouseY()) ? palette.widgetHoverBackground
                                                              : palette.widgetBackground;
    fillRect(x_, y_, width_, height_, background);
    drawRectOutline(x_, y_, width_, height_, ink());
}

void GUIButton::draw() {
    drawFrame();
    drawText(x_ + width_ / 2, y_ + height_ / 2 - 1, label_, ink(), kTextCentred);
}

}  // namespace demogui
