/*
 * Draws the GUI in immediate-mode OpenGL. beginDraw sets a top-left-origin orthographic projection
 * sized in GUI units, and the primitives rely on that state. Each primitive sets its colour and
 * sends its vertices between glBegin and glEnd, and endDraw hands the projection back to the demo.
 * Text goes through the GUI font and does nothing without it; numbers are turned into text by an
 * output stream.
 */
#include "gui/gui_draw.h"

#include <GL/glew.h>

#include <cmath>
#include <sstream>

#include "core/demo_system.h"
#include "gfx/font.h"
#include "gui/gui_context.h"
#include "gui/input_snapshot.h"

namespace demogui {
namespace {

constexpr float kPi = 3.141592f;
constexpr int kCirclePoints = 32;
const Color4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Writes the label and the number through a stream with default formatting, so 2.5f becomes "2.5"
// and 1.0f becomes "1".
template <typename Number>
std::string formatted(const std::string& label, Number number) {
    std::ostringstream out;
    out << label << number;
    return out.str();
}

void vertex(float x, float y) { glVertex2f(x, y); }

// Sends the corners in the order top-left, top-right, bottom-right, bottom-left, so the same call
// serves a closed outline (GL_LINE_LOOP) and a filled quad (GL_QUADS).
void rectangle(GLenum mode, int x, int y, int w, int h, const Color4& colour) {
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    const float right = static_cast<float>(x + w), bottom = static_cast<float>(y + h);
    use(colour);
    glBegin(mode);
    vertex(left, top);
    vertex(right, top);
    vertex(right, bottom);
    vertex(left, bottom);
    glEnd();
}

// 32 points at angles k * 2 pi / steps around the centre, starting straight below it.
void circlePoints(int cx, int cy, float r, int steps) {
    for (int k = 0; k < kCirclePoints; ++k) {
        // With steps = 32 the last point stops one step short of a full turn; with 31 the 32nd
        // point lands on 2 pi, on top of the first.
        const float angle = static_cast<float>(k) * 2.0f * kPi / static_cast<float>(steps);
        vertex(static_cast<float>(cx) + r * std::sin(angle), static_cast<float>(cy) + r * std::cos(angle));
    }
}

}  // namespace

void beginDraw() {
    democore::DemoSystem& system = democore::DemoSystem::instance();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The GUI's units spread over the whole window: at a scale above 1 everything grows alike.
    const double scale = guiScale();
    // Bottom and top are swapped so y grows downwards; e.g. a 1600 × 900 window at scale 2 gives
    // 800 × 450 GUI units.
    glOrtho(0, system.windowWidth() / scale, system.windowHeight() / scale, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Depth writes and the depth test are turned off so the GUI lies over the scene whatever its
    // depth; source-alpha blending lets the translucent palette colours show through.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    // Each frame starts with the default window colours, so a change to the window palette lasts
    // only until the next beginDraw.
    resetWindowPalette();
}

void endDraw() {
    democore::DemoSystem::instance().restorePerspective();
    glDepthMask(GL_TRUE);
}

void drawLine(int x1, int y1, int x2, int y2, const Color4& colour) {
    use(colour);
    glBegin(GL_LINES);
    vertex(static_cast<float>(x1), static_cast<float>(y1));
    vertex(static_cast<float>(x2), static_cast<float>(y2));
    glEnd();
}

bool outlineVisible(int x, int y, int w, int h) {
    const InputSnapshot& s = input();
    // Tested against the screen size in the input snapshot; an edge touching the border still
    // counts as visible, e.g. x equal to screenWidth.
    return !(x > s.screenWidth || x + w < 0 || y > s.screenHeight || y + h < 0);
}

void drawRectOutline(int x, int y, int w, int h, const Color4& colour) {
    if (outlineVisible(x, y, w, h)) rectangle(GL_LINE_LOOP, x, y, w, h, colour);
}

void fillRect(int x, int y, int w, int h, const Color4& colour) { rectangle(GL_QUADS, x, y, w, h, colour); }

void drawCircle(int cx, int cy, float r, const Color4& colour) {
    use(colour);
    glBegin(GL_LINE_STRIP);
    circlePoints(cx, cy, r, kCirclePoints);
    glEnd();
}

void fillCircle(int cx, int cy, float r, const Color4& colour) {
    use(colour);
    glBegin(GL_TRIANGLE_FAN);
    // The centre goes first because every triangle of the fan shares it.
    vertex(static_cast<float>(cx), static_cast<float>(cy));
    // 32 points over 31 steps, so the last point meets the first and the disc is closed.
    circlePoints(cx, cy, r, kCirclePoints - 1);
    glEnd();
}

void drawText(int x, int y, const std::string& text, const Color4& colour, int flags) {
    const democore::Font* font = guiFont();
    // Without the GUI font, neither the text nor the colour is set.
    if (font == nullptr) return;
    use(colour);
    font->drawText(static_cast<float>(x), static_cast<float>(y), text, 1.0f, flags, false);
}

void drawTextBlack(int x, int y, const std::string& text, int flags) { drawText(x, y, text, kBlack, flags); }

void drawLinesBlack(int x, int y, const std::vector<std::string>& lines, int spacing) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        drawTextBlack(x, y + static_cast<int>(k) * spacing, lines[k], kTextTopLeft);
    }
}

std::string labelNumber(const std::string& label, int number) { return formatted(label, number); }
std::string labelNumber(const std::string& label, float number) { return formatted(label, number); }

void drawNumber(int x, int y, int number, int flags) { drawTextBlack(x, y, labelNumber("", number), flags); }
void drawNumber(int x, int y, float number, int flags) { drawTextBlack(x, y, labelNumber("", number), flags); }

void drawLabelNumber(int x, int y, const std::string& label, int number, int flags) {
    drawTextBlack(x, y, labelNumber(label, number), flags);
}
void drawLabelNumber(int x, int y, const std::string& label, float number, int flags) {
    drawTextBlack(x, y, labelNumber(label, number), flags);
}

}  // namespace demogui
