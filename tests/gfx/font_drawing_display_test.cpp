// Text drawn with a small generated font lights the expected pixels; alignment moves it.
#include <gtest/gtest.h>

#include <fstream>

#include "gfx/debug_text.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"
#include "support/log_capture.h"

using democore::DebugText;
using democore::Font;
using democore::FontManager;
using democore::Image;
using democore::TextureManager;

namespace {

// A 64×64 page: the glyph "A" is a red 8×10 block at (0, 0), "V" a green one at (16, 0), and
// "B" a blue one at (32, 20); the rest is transparent. Row 0 is the top of the page.
Image fontPage() {
    Image page(64, 64);
    auto fill = [&](int x0, int y0, std::array<std::uint8_t, 4> rgba) {
        for (int y = y0; y < y0 + 10; ++y) {
            for (int x = x0; x < x0 + 8; ++x) std::copy_n(rgba.data(), 4, &page.pixels[(y * 64 + x) * 4]);
        }
    };
    fill(0, 0, {255, 0, 0, 255});
    fill(16, 0, {0, 255, 0, 255});
    fill(32, 20, {0, 0, 255, 255});
    return page;
}

const char* kDescription =
    "common lineHeight=12 base=10 scaleW=64 scaleH=64 pages=1\n"
    "char id=65 x=0  y=0  width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=86 x=16 y=0  width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "char id=66 x=32 y=20 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=228 x=32 y=20 width=8 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "kerning first=65 second=86 amount=-2\n";

class FontDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        ASSERT_TRUE(installTestFont("tiny", kDescription, fontPage()));
        font = FontManager::instance().getFont("tiny");
        ASSERT_NE(font, nullptr);
        log.clear();
    }
    void TearDown() override { removeTestFonts(); }

    // Colour at a window pixel, y counted down from the top as text coordinates are.
    static std::array<std::uint8_t, 4> at(int x, int y) {
        return GLTestContext::pixel(x, GLTestContext::kHeight - 1 - y);
    }
    // Where the first lit column and row of the window are, scanning the given span.
    static int firstLitColumn(int y) {
        for (int x = 0; x < GLTestContext::kWidth; ++x) {
            const auto p = at(x, y);
            if (p[0] || p[1] || p[2]) return x;
        }
        return -1;
    }
    static int firstLitRow(int x) {
        for (int y = 0; y < GLTestContext::kHeight; ++y) {
            const auto p = at(x, y);
            if (p[0] || p[1] || p[2]) return y;
        }
        return -1;
    }

    Font* font = nullptr;
    LogCapture log;
};

TEST_F(FontDrawingTest, GlyphsShowTheirPartOfThePageAtThePen) {
    font->drawText(20, 30, "AVB", 1.0f, 0, true);
    // "A" at x 20..27, "V" kerned two pixels closer at 28..35, "B" at 39..46 and two pixels lower.
    EXPECT_EQ(at(21, 31)[0], 255);
    EXPECT_EQ(at(26, 38)[0], 255);
    EXPECT_EQ(at(29, 31)[1], 255);
    EXPECT_EQ(at(29, 31)[0], 0);
    EXPECT_EQ(at(40, 34)[2], 255);
    EXPECT_EQ(at(40, 31)[2], 0);  // B's yoffset of 2 leaves these rows dark
    EXPECT_EQ(at(46, 34)[2], 255);
    EXPECT_EQ(at(47, 34)[2], 0);
    EXPECT_EQ(at(21, 41)[0], 0);  // below the text
    EXPECT_EQ(firstLitColumn(35), 20);
    EXPECT_EQ(firstLitRow(21), 30);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(log.messages().empty()) << log.text();
}

TEST_F(FontDrawingTest, AlignmentFlagsMoveTheTextByItsSizeAtTheFontScale) {
    struct Case {
        int flags;
        float size;
        int left;  // first lit column of "AA" (width 20, height 10) drawn at (100, 100)
        int top;
    };
    const Case cases[] =
        {
            {0, 1, 100, 100},         {0x04, 1, 80, 100}, {0x20, 1, 90, 100},
            {0x10, 1, 100, 90},       {0x40, 1, 100, 95}, {0x04 | 0x10, 1, 80, 90},
            {0x20 | 0x40, 1, 90, 95}, {0x04, 2, 80, 100},  // measured at scale 1 even though drawn twice as large
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " size " << c.size);
        glClear(GL_COLOR_BUFFER_BIT);
        font->drawText(100, 100, "AA", c.size, c.flags, true);
        EXPECT_EQ(firstLitColumn(c.top + 2), c.left);
        EXPECT_EQ(firstLitRow(c.left + 2), c.top);
    }
}

TEST_F(FontDrawingTest, BytesAbove127DrawTheirGlyph) {
    font->drawText(10, 10, "\xe4", 1.0f, 0, true);
    EXPECT_EQ(at(12, 12)[2], 255);
}

TEST_F(FontDrawingTest, MissingTextureOrGlyphsDrawNothingAndNeverCrash) {
    font->drawText(10, 10, "???", 1.0f, 0, true);
    font->drawText(10, 10, "", 1.0f, 0x24, true);
    EXPECT_EQ(firstLitRow(12), -1);
    EXPECT_TRUE(log.messages().empty());

    std::ofstream("lost.fnt") << kDescription;
    ASSERT_TRUE(FontManager::instance().addFont("lost", "lost.fnt", "nowhere_0.png"));
    log.clear();
    FontManager::instance().getFont("lost")->drawText(10, 10, "A", 1.0f, 0, true);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"trying to bind texture nowhere_0.png that does not exist!"});
}

TEST_F(FontDrawingTest, Text3DGrowsDownFromThePenWithYUp) {
    // World units equal to pixels, y up, origin at the bottom left.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, GLTestContext::kWidth, 0, GLTestContext::kHeight, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    font->setScale(3.0f);  // not used in 3D
    font->drawText3D({40, 200, 0}, "B", 2.0f);
    // B: xoffset 1, yoffset 2, 8×10, at size 2 → x 42..57, y from 196 down to 176 (GL rows).
    auto glPixel = [](int x, int y) { return GLTestContext::pixel(x, y); };
    EXPECT_EQ(glPixel(43, 194)[2], 255);
    EXPECT_EQ(glPixel(56, 177)[2], 255);
    EXPECT_EQ(glPixel(43, 197)[2], 0);
    EXPECT_EQ(glPixel(43, 175)[2], 0);
    EXPECT_EQ(glPixel(41, 190)[2], 0);
    EXPECT_EQ(glPixel(58, 190)[2], 0);
}

TEST_F(FontDrawingTest, DebugLinesStackDownFromTheTopLeftInTheDebugFont) {
    ASSERT_TRUE(FontManager::instance().addFont(DebugText::kFontName, "tiny.fnt", "tiny_0.png"));
    log.clear();
    DebugText& text = DebugText::instance();
    text.clear();
    text.append("A");
    text.append("AA");
    glClear(GL_COLOR_BUFFER_BIT);
    text.draw();
    text.clear();
    // Red "A" glyphs (white times red), five pixels in: the first line on rows 20..29, the next
    // one the font's base height (10) lower, on rows 30..39.
    EXPECT_EQ(firstLitRow(7), 20);
    EXPECT_EQ(firstLitColumn(22), 5);
    EXPECT_EQ(at(7, 39)[0], 255);
    EXPECT_EQ(at(7, 40)[0], 0);
    EXPECT_EQ(at(17, 32)[0], 255);  // the second line's second glyph
    EXPECT_EQ(at(17, 22)[0], 0);    // the first line has one glyph
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(log.messages().empty()) << log.text();

    // Cleared, nothing is drawn.
    glClear(GL_COLOR_BUFFER_BIT);
    text.draw();
    EXPECT_EQ(firstLitRow(7), -1);
}

TEST_F(FontDrawingTest, DebugTextWithoutItsFontSaysSoOnlyWhenItHasLines) {
    DebugText& text = DebugText::instance();
    text.clear();
    text.draw();
    EXPECT_TRUE(log.messages().empty()) << log.text();

    text.append("A");
    text.draw();
    text.clear();
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find font debugfont!"});
    EXPECT_EQ(firstLitRow(7), -1);
}

}  // namespace
