// The poem view drawn into a real window: text where the camera puts it, styled words drawn
// differently from plain ones, and the scroll bar's thumb following the scroll.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "poemdisk/poem.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"
#include "poem_view_projection.h"

using democore::FontManager;
using democore::Image;
using democore::TextureManager;
using poemdisk::Poem;
using poemdisk::PoemDescription;

namespace {

// A 128×128 page whose top-left 64×64 is opaque white: glyphs A, B and C all show that block,
// so a glyph is a square of 0.64 world units.
const char* kDescription =
    "common lineHeight=80 base=80 scaleW=128 scaleH=128 pages=1\n"
    "char id=65 x=0 y=0 width=64 height=64 xoffset=0 yoffset=0 xadvance=70 page=0 chnl=15\n"
    "char id=66 x=0 y=0 width=64 height=64 xoffset=0 yoffset=0 xadvance=70 page=0 chnl=15\n"
    "char id=67 x=0 y=0 width=64 height=64 xoffset=0 yoffset=0 xadvance=70 page=0 chnl=15\n"
    "char id=32 x=100 y=100 width=0 height=0 xoffset=0 yoffset=0 xadvance=70 page=0 chnl=15\n";

Image fontPage() {
    Image page(128, 128);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            for (int c = 0; c < 4; ++c) page.pixels[static_cast<std::size_t>((y * 128 + x) * 4 + c)] = 255;
        }
    }
    return page;
}

struct Point {
    int x = 0, y = 0;  // window pixels, y from the bottom
};

class PoemViewDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        ASSERT_TRUE(installTestFont("debugfont", kDescription, fontPage()));
    }
    void TearDown() override { removeTestFonts(); }

    std::unique_ptr<Poem> makePoem(const std::string& text, const PoemDescription& extra = {}) {
        std::filesystem::create_directories("data/poems");
        std::ofstream("data/poems/test.txt") << text;
        PoemDescription description = extra;
        description.filename = "test.txt";
        auto poem = std::make_unique<Poem>(description);
        poem->readText();
        return poem;
    }

    static void settle(poemdisk::PoemView& view, int steps = 400) {
        for (int i = 0; i < steps; ++i) view.update(0, 1.0f);
    }

    static void drawFrame(poemdisk::PoemView& view) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.draw();
        glFinish();
    }

    // Where a world point lands with the view's camera and the window's perspective.
    static Point project(const poemdisk::PoemView& view, float x, float y, float z) {
        const auto at = poemtest::projectWithView(view, x, y, z);
        return {static_cast<int>(at[0]), static_cast<int>(at[1])};
    }

    static std::array<std::uint8_t, 4> at(Point p) { return GLTestContext::pixel(p.x, p.y); }
    static bool lit(Point p) { return at(p)[0] > 128 || at(p)[1] > 128 || at(p)[2] > 128; }
    // Width of the lit run through p along its row.
    static int litWidth(Point p) {
        int left = p.x, right = p.x;
        while (left > 0 && lit({left - 1, p.y})) --left;
        while (right < GLTestContext::kWidth - 1 && lit({right + 1, p.y})) ++right;
        return lit(p) ? right - left + 1 : 0;
    }
};

// The first glyph of the first line spans x -3.5 to -2.86 and y 0 to -0.64.
constexpr float kGlyphCentreX = -3.5f + 0.32f;
constexpr float kGlyphCentreY = -0.32f;

}  // namespace

TEST_F(PoemViewDrawTest, TextIsDrawnWhereTheCameraPutsItAndMovesWithTheScroll) {
    auto poem = makePoem("A\nA\nA\nA\nA\nA\nA\nA\nA\nA\nA\nA\n");
    poemdisk::PoemView& view = poem->view();
    settle(view);
    drawFrame(view);
    const Point first = project(view, kGlyphCentreX, kGlyphCentreY, 0.0f);
    ASSERT_TRUE(lit(first));
    EXPECT_FALSE(lit({first.x, first.y + 40}));  // nothing above the first line
    EXPECT_FALSE(lit({first.x + 60, first.y}));  // nor beside a one-letter line

    view.scrollBy(-2.0f);
    settle(view);
    drawFrame(view);
    const Point moved = project(view, kGlyphCentreX, kGlyphCentreY, 0.0f);
    EXPECT_GT(moved.y, first.y + 20);  // the camera went down: the text rises
    EXPECT_TRUE(lit(moved));
    EXPECT_FALSE(lit({moved.x, moved.y + 40}));
}

TEST_F(PoemViewDrawTest, AWordWithColourOrDepthLooksDifferentFromAPlainWord) {
    PoemDescription styled;
    styled.styles["B"].colour = Color3{1.0f, 0.0f, 0.0f};
    styled.styles["C"].depth = 4.0f;
    auto poem = makePoem("A B\nA C\n", styled);
    poemdisk::PoemView& view = poem->view();
    settle(view);
    drawFrame(view);

    const Point plain = project(view, kGlyphCentreX, kGlyphCentreY, 0.0f);
    const Point red = project(view, kGlyphCentreX + 1.4f, kGlyphCentreY, 0.0f);  // after the glyph and the blank
    const auto white = at(plain);
    EXPECT_GT(white[0], 200);
    EXPECT_GT(white[1], 200);
    EXPECT_GT(white[2], 200);
    const auto redPixel = at(red);
    EXPECT_GT(redPixel[0], 200);
    EXPECT_LT(redPixel[1], 30);
    EXPECT_LT(redPixel[2], 30);

    // Nearer, the second line's block is bigger on screen than the plain one, and still on its
    // line: where the plain block would be, and not up in the first line.
    const Point onItsLine = project(view, kGlyphCentreX + 1.4f, kGlyphCentreY - 0.88f, 0.0f);
    ASSERT_TRUE(lit(onItsLine));
    const int plainWidth = project(view, -2.86f, kGlyphCentreY, 0.0f).x - project(view, -3.5f, kGlyphCentreY, 0.0f).x;
    EXPECT_GT(litWidth(onItsLine), plainWidth + 1);
    // The gap between the lines (blocks end at -0.64 and, held at the size that fits, start at -0.80).
    EXPECT_FALSE(lit(project(view, kGlyphCentreX + 1.4f, -0.72f, 0.0f)));
}

TEST_F(PoemViewDrawTest, TheScrollBarThumbFollowsTheScroll) {
    auto poem = makePoem(std::string(40, '\n'));
    poemdisk::PoemView& view = poem->view();
    settle(view);
    const int barX = static_cast<int>(0.945f * GLTestContext::kWidth);
    const Point top{barX, static_cast<int>(0.82f * GLTestContext::kHeight)};
    const Point bottom{barX, static_cast<int>(0.17f * GLTestContext::kHeight)};
    const Point middle{barX, static_cast<int>(0.5f * GLTestContext::kHeight)};

    drawFrame(view);
    EXPECT_GT(at(top)[0], at(middle)[0]);  // thumb over the bar at the top
    EXPECT_GT(at(middle)[0], 0);           // the bar itself is faint but there
    EXPECT_EQ(at(bottom)[0], at(middle)[0]);

    view.scrollBy(-20.0f);
    drawFrame(view);
    EXPECT_FLOAT_EQ(view.scrollFraction(), 1.0f);
    EXPECT_GT(at(bottom)[0], at(middle)[0]);
    EXPECT_EQ(at(top)[0], at(middle)[0]);
}
