// Where the check says a line of text stands on screen must be where the text camera draws it:
// the glyphs' box projected by hand against the lit pixels read back.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include "gfx/font_manager.h"
#include "scenes/text_placement.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"

namespace democore {
namespace {

// An 8x10 white block for "A" and one offset and lower for "g", on a 32x32 page.
Image whitePage() {
    Image page(32, 32);
    // Each pixel is four bytes, so (y * 32 + x) * 4 is the first channel of pixel (x, y). Rows 0-9
    // and columns 0-7 get 255 in all four channels, and both glyph entries below sample this same
    // rectangle.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x) std::fill_n(&page.pixels[(y * 32 + x) * 4], 4, 255);
    return page;
}

// Glyphs 65 and 103 read the same 8x10 rectangle of the page. 103 is placed 2 right and 4 down
// from its pen, both advance 10, and 32 has no rectangle and only moves the pen 6.
const char* kDescription =
    "common lineHeight=12 base=10 scaleW=32 scaleH=32 pages=1\n"
    "char id=65  x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=103 x=0 y=0 width=8 height=10 xoffset=2 yoffset=4 xadvance=10 page=0 chnl=15\n"
    "char id=32  x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6  page=0 chnl=15\n";

// left and top start past any window pixel and right and bottom below zero, so the first lit pixel
// sets all four through min and max. right stays -1 when nothing is lit.
struct LitBox {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;  // window pixels, y down
};

// A pixel counts as lit when its red channel is at least 128. right and bottom are one past the
// last lit column and row, so they line up with the projected box's far edges.
LitBox litPixels() {
    LitBox box;
    for (int y = 0; y < GLTestContext::kHeight; ++y) {
        for (int x = 0; x < GLTestContext::kWidth; ++x) {
            if (GLTestContext::pixel(x, y)[0] < 128) continue;
            // The box is kept in y-down rows, so row y is mirrored: y = 0 becomes kHeight - 1.
            const int down = GLTestContext::kHeight - 1 - y;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.top = std::min(box.top, down);
            box.bottom = std::max(box.bottom, down + 1);
        }
    }
    return box;
}

TEST(TextScreenBox, IsWhereTheTextCameraDrawsTheGlyphs) {
    REQUIRE_DEMO_WINDOW();
    ASSERT_TRUE(installTestFont("tiny", kDescription, whitePage()));
    const Font* font = FontManager::instance().findFont("tiny");
    ASSERT_NE(font, nullptr);
    constexpr float kFov = 45.0f;
    // The same field of view and aspect go to gluPerspective and to screenBox, so the drawing and
    // the check share one projection.
    const float aspect = static_cast<float>(GLTestContext::kWidth) / GLTestContext::kHeight;
    struct Case {
        const char* text;
        Vector3 pen;
        float size;
    };
    // The cases differ in pen, depth and size. The second holds a space, which adds advance but
    // lights no pixel.
    const Case cases[] = {{"AgA", {-0.4f, 0.3f, 4.0f}, 0.02f}, {"A g", {0.1f, -0.6f, 4.9f}, 0.015f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(kFov, aspect, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, kTextCameraZ, 0, 0, 0, 0, 1, 0);
        glColor4f(1, 1, 1, 1);
        font->drawText3D(c.pen, c.text, c.size);
        // glFinish makes the drawing complete before the pixels are read back.
        glFinish();

        const TextBox box = font->textBox3D(c.text, c.size);
        // screenBox gives fractions of the window, with top measured downward. Hence the scaling
        // by kWidth and kHeight, with one pixel of tolerance.
        const TextPlacement::Box screen = screenBox(box, c.pen, kFov, aspect);
        const LitBox lit = litPixels();
        // If right is still -1, no pixel reached 128, and the edge checks would compare against
        // the starting sentinels.
        ASSERT_GE(lit.right, 0) << "nothing drawn";
        EXPECT_NEAR(screen.left * GLTestContext::kWidth, lit.left, 1.0);
        EXPECT_NEAR(screen.right * GLTestContext::kWidth, lit.right, 1.0);
        EXPECT_NEAR(screen.top * GLTestContext::kHeight, lit.top, 1.0);
        EXPECT_NEAR(screen.bottom * GLTestContext::kHeight, lit.bottom, 1.0);
    }
    // Removes the installed fonts so later tests do not find "tiny".
    removeTestFonts();
}

}  // namespace
}  // namespace democore
