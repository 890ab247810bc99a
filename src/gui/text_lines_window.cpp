#include "gui/text_lines_window.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {

int widestLine(const std::vector<std::string>& lines) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(line));
    return widest;
}

void TextLinesWindow::draw() {
    const std::vector<std::string> shown = lines();
    // Grown (never shrunk, so it does not flicker with the numbers) to hold its longest line.
    width_ = std::max(width_, widestLine(shown) + 8);
    drawFrame();
    drawLinesBlack(x_ + 4, y_ + 2, shown, fontHeight());
    drawChildren();
}

}  // namespace demogui
