#include "gui/text_lines_window.h"

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {

void TextLinesWindow::draw() {
    drawFrame();
    drawLinesBlack(x_ + 4, y_ + 2, lines(), fontHeight());
    drawChildren();
}

}  // namespace demogui
