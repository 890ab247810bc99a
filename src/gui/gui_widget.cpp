/*
 * Gives every widget its placement and colours: setRect turns window-relative coordinates into
 * screen ones, and the frame and colour queries pick the palette's enabled or disabled entries.
 */
#include "gui/gui_widget.h"

#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_window.h"

namespace demogui {

void GUIWidget::setRect(int x, int y, int w, int h) {
    // The parent's position is read only here, so a window must be placed before its widgets are
    // added; with no parent the coordinates are used as screen ones.
    const int left = parent_ ? parent_->x() : 0;
    const int top = parent_ ? parent_->y() : 0;
    GUIComponent::setRect(left + x, top + y, w, h);
}

void GUIWidget::drawFrame() {
    democore::setLineWidth(1.0f);
    drawRectOutline(x_, y_, width_, height_, ink());
}

const Color4& GUIWidget::ink() const {
    const WidgetPalette& palette = widgetPalette();
    return enabled_ ? palette.widgetInk : palette.widgetDisabledInk;
}

const Color4& GUIWidget::fill() const {
    const WidgetPalette& palette = widgetPalette();
    return enabled_ ? palette.widgetBackground : palette.widgetDisabledBackground;
}

}  // namespace demogui
