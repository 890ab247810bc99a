#include "gui/help_window.h"

#include <algorithm>

#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/text_lines_window.h"

namespace demogui {

const std::array<const char*, 15> HelpWindow::kLines = {
    "F1 - reload script",        "F2 - reinit everything",      "F3 - reload resources",
    "",                          "J - go to jump time",         "S - toggle sound",
    "I / O - loop start / end",  "L - loop on / off",           "page up / down - markers",
    "M - add a marker",          "F - spectrum in timeline",    "Tab - toggle GUI",
    "arrow keys - control time", "ctrl + number - switch view", "ctrl + z / y - undo / redo",
};

void HelpWindow::draw() {
    // The frame is drawn before the resize, so the first frame shows the size the window was
    // created with.
    drawFrame();
    const int rowHeight = fontHeight() + 1;
    const std::vector<std::string> lines(kLines.begin(), kLines.end());
    // 170 wide, or wider where a font's longest line needs it: no line runs out of the window.
    setSize(std::max(170, widestLine(lines) + 8), rowHeight * static_cast<int>(kLines.size()) + 6);
    drawLinesBlack(x_ + 4, y_ + 2, lines, rowHeight);
    drawChildren();
}

}  // namespace demogui
