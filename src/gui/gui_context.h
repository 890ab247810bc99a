// What the whole GUI shares: the demo it shows, its font, the two palettes, and the text
// measures that all layout is built from.
#pragma once

#include <string>

#include "math/color.h"

namespace democore {
class Demo;
class Font;
}  // namespace democore

namespace demogui {

struct WidgetPalette {
    Color4 widgetBackground{1.0f, 1.0f, 1.0f, 1.0f};
    Color4 widgetHoverBackground{0.9f, 0.9f, 1.0f, 1.0f};
    Color4 widgetDisabledBackground{0.9f, 0.9f, 0.9f, 0.9f};
    Color4 widgetInk{0.0f, 0.0f, 0.0f, 1.0f};
    // Also the selection bar of a list box.
    Color4 widgetDisabledInk{0.0f, 0.0f, 0.0f, 0.4f};
};

struct WindowPalette {
    Color4 windowBackground{1.0f, 1.0f, 1.0f, 0.9f};
    // Window outlines and the boxes, lines and markers inside windows.
    Color4 windowBorder{0.0f, 0.0f, 0.0f, 1.0f};
    Color4 windowHalfInk{0.0f, 0.0f, 0.0f, 0.5f};
    Color4 windowQuarterInk{0.0f, 0.0f, 0.0f, 0.25f};
};

// Once, after the fonts are registered: takes the screen size from the window, the demo, and
// the font "guifont" at half scale. False (the GUI stays off) without a window or that font.
[[nodiscard]] bool initialise(democore::Demo* demo);
// Whether initialise found what the GUI needs.
bool isAvailable();
// The same without a window, for tests: the given font (scaled to half) and screen size.
void initialiseForTests(democore::Demo* demo, democore::Font* font, int screenWidth, int screenHeight);
// Back to the state before initialise: no demo, no font.
void shutdownForTests();

democore::Demo* demo();
// Null while the GUI is off.
const democore::Font* guiFont();

WidgetPalette& widgetPalette();
WindowPalette& windowPalette();
void resetWidgetPalette();
void resetWindowPalette();

// How many window pixels a unit of the GUI's layout takes (gui_scale.h): 1 until the input is
// first sampled from a window larger than the GUI's design size.
float guiScale();
void setGuiScale(float scale);

// Height of the GUI font in whole pixels (0 without the font).
int fontHeight();
// n rows of text: the unit of all vertical layout.
int lineHeight(int n);
int textWidth(const std::string& text);

}  // namespace demogui
