#include "gui/help_window.h"

#include "gui/gui_context.h"
#include "gui/gui_draw.h"

namespace demogui {

const std::array<const char*, 10> HelpWindow::kLines = {
    "F1 - reload script",  "F2 - reinit everything",    "F3 - reload resources",      "",
    "J - go to jump time", "S - toggle sound",          "",                           "Tab - toggle GUI",
    "arrow keys - control time", "ctrl + number - switch view",
};

void HelpWindow::draw() {
    // The frame is drawn before the resize, so the first frame shows the size the window was
    // created with.
    drawFrame();
    const int rowHeight = fontHeight() + 1;
    setSize(170, rowHeight * static_cast<int>(kLines.size()) + 6);
    drawLinesBlack(x_ + 4, y_ + 2, std::vector<std::string>(kLines.begin(), kLines.end()), rowHeight);
    drawChildren();
}

}  // namespace demogui
