// Messages for the author over the GUI (the reload notice: a reload's mistakes, a save's
// trouble), put where no window of the view covers them, since the frame's own debug text is
// hidden while the GUI is shown.
#pragma once

#include <string>
#include <vector>

#include "gui/gui_window_ids.h"

namespace demogui {

// Where the lines go on a screen with these rectangles taken: the free rectangle that shows
// most of their text (word-wrapped to its width), and the lines as shown there. The box is
// empty (no width) when there are no lines or no room.
struct NoticeLayout {
    WindowRect box;
    std::vector<std::string> lines;
};
NoticeLayout layoutNotice(const std::vector<std::string>& lines, const std::vector<WindowRect>& taken,
                          int screenWidth, int screenHeight);

// A GUI box with the lines in black.
void drawNotice(const NoticeLayout& notice);

}  // namespace demogui
