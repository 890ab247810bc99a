// The GUI's drawing primitives, in integer screen pixels with the origin at the top left, and
// the bracket that sets up the 2D state for them.
#pragma once

#include <string>
#include <vector>

#include "math/color.h"

namespace demogui {

// Text flags of the GUI, as the font defines them.
constexpr int kTextCentred = 96;   // centred on the point both ways
constexpr int kTextTopLeft = 10;   // top-left corner at the point
constexpr int kTextLeftMiddle = 66;  // left-aligned, centred vertically on the point

// Window-sized orthographic projection, blending on, depth off; resets the window palette.
void beginDraw();
// The view's perspective again, depth writes back on.
void endDraw();

void drawLine(int x1, int y1, int x2, int y2, const Color4& colour);
// Skipped when the rectangle lies wholly outside the screen.
void drawRectOutline(int x, int y, int w, int h, const Color4& colour);
void fillRect(int x, int y, int w, int h, const Color4& colour);
// 32 points, not closed: one thirty-second of the circle stays open.
void drawCircle(int cx, int cy, float r, const Color4& colour);
void fillCircle(int cx, int cy, float r, const Color4& colour);
void drawText(int x, int y, const std::string& text, const Color4& colour, int flags);
void drawTextBlack(int x, int y, const std::string& text, int flags);
// Lines in black, top-left at (x, y + k × spacing) for line k.
void drawLinesBlack(int x, int y, const std::vector<std::string>& lines, int spacing);
// Numbers as an output stream writes them by default (floats with six significant digits).
void drawNumber(int x, int y, int number, int flags);
void drawNumber(int x, int y, float number, int flags);
void drawLabelNumber(int x, int y, const std::string& label, int number, int flags);
void drawLabelNumber(int x, int y, const std::string& label, float number, int flags);

// "label" followed directly by the number in default stream formatting.
std::string labelNumber(const std::string& label, int number);
std::string labelNumber(const std::string& label, float number);

// Whether an outline of this rectangle would be drawn on the current screen.
bool outlineVisible(int x, int y, int w, int h);

}  // namespace demogui
