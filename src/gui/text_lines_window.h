// A window that shows a few lines of text, one under the other at the font's height, and has no
// widgets of its own.
#pragma once

#include <string>
#include <vector>

#include "gui/gui_window.h"

namespace demogui {

// Pixels of the widest of the lines in the GUI font.
int widestLine(const std::vector<std::string>& lines);

class TextLinesWindow : public GUIWindow {
public:
    void build() override {}
    void draw() override;
    // The lines as they are drawn this frame.
    virtual std::vector<std::string> lines() const = 0;
};

}  // namespace demogui
