// How much the developer GUI grows on a large window. It is laid out for a 1280x720 screen; on a
// larger window everything (text, windows, lines) is drawn that much larger, so its text takes
// the same share of the window at 1920x1080 and 2560x1440 as at 1280x720. Smaller windows keep
// it at its own size: it already fits them.
#pragma once

namespace demogui {

constexpr int kGuiDesignWidth = 1280;
constexpr int kGuiDesignHeight = 720;

// The scale for a window of this size: the script's setting when it is not 0, otherwise the
// factor by which the window exceeds the design size on its tighter side (at least 1).
float guiScaleFor(int windowWidth, int windowHeight, float scriptSetting);

// The GUI's own coordinates (what layout, drawing and the input snapshot use) for a window
// pixel, and the GUI's screen size for a window size.
float toGuiUnits(float windowPixels, float scale);
int guiScreenSize(int windowPixels, float scale);

}  // namespace demogui
