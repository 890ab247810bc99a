// The loop region drawn in a real window and read back: the timeline strip shades the region
// between its marks and draws a line at each, keeps the lines and drops the shade while looping
// is off; the drawing on its own stays inside the area it is given, as another window uses it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/demo_system.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "gui/loop_region_drawing.h"
#include "gui/timeline_window.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"

using democore::DemoSystem;
using Rgba = std::array<std::uint8_t, 4>;

namespace {

constexpr int kSize = GLTestContext::kWidth;

class LoopRegionDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        // A font without glyphs: the GUI needs one, the pixels read back are the shapes.
        ASSERT_TRUE(installTestFont("guifont", "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n",
                                    democore::Image(32, 32)));
        ASSERT_TRUE(demogui::initialise(nullptr));
        demogui::InputSnapshot s = demogui::input();
        s.mouseX = s.prevMouseX = s.mouseY = s.prevMouseY = -50.0f;
        demogui::setInput(s);
        // The jump time far off the screen: the only upright lines are the region's and now's.
        system.setJumpTime(-1000000);
    }
    void TearDown() override {
        demogui::shutdownForTests();
        system.setJumpTime(0);
        system.reset();
        democore::TextureManager::instance().reset();
        democore::FontManager::instance().clear();
    }
    // The loop's marks set as I and O set them, at those demo times; then time stands at now.
    void markRegion(int start, int end, int now) {
        system.clock().setTime(start);
        system.markLoopStart();
        system.clock().setTime(end);
        system.markLoopEnd();
        system.clock().setTime(now);
    }
    void drawStrip() {
        glClear(GL_COLOR_BUFFER_BIT);
        demogui::TimelineWindow strip;
        strip.setRect(0, 0, kSize, 250);
        strip.build();
        demogui::beginDraw();
        strip.draw();
        demogui::endDraw();
    }

    static Rgba at(int x, int y) { return GLTestContext::pixel(x, kSize - 1 - y); }
    static bool near(const Rgba& p, const Color4& c) {
        return std::abs(p[0] - c.r * 255) < 12 && std::abs(p[1] - c.g * 255) < 12 && std::abs(p[2] - c.b * 255) < 12;
    }
    // A line on a whole-pixel x may land on either neighbour.
    static bool markNear(int x, int y) {
        return near(at(x - 1, y), demogui::kLoopMarkColour) || near(at(x, y), demogui::kLoopMarkColour) ||
               near(at(x + 1, y), demogui::kLoopMarkColour);
    }
    // Warmer than the strip around it: more red, less blue.
    static bool shaded(const Rgba& inside, const Rgba& outside) {
        return inside[0] > outside[0] + 20 && inside[2] + 20 < inside[0];
    }

    DemoSystem& system = DemoSystem::instance();
};

}  // namespace

TEST_F(LoopRegionDrawingTest, TheStripShadesTheRegionAndMarksBothEndsLinesStayWhileLoopingIsOff) {
    // Now at 9 s, centre x 128: 10 s at x 138, 12 s at x 158.
    markRegion(10000, 12000, 9000);
    drawStrip();
    for (const int y : {8, 125, 240}) {
        SCOPED_TRACE(y);
        const Rgba outside = at(175, y);
        EXPECT_TRUE(shaded(at(148, y), outside));
        EXPECT_FALSE(shaded(at(120, y), outside));  // between now and the start
        EXPECT_TRUE(markNear(138, y));
        EXPECT_TRUE(markNear(158, y));
        EXPECT_FALSE(markNear(148, y));
    }

    system.toggleLoop();
    drawStrip();
    for (const int y : {8, 125, 240}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(148, y), at(175, y));
        EXPECT_TRUE(markNear(138, y));
        EXPECT_TRUE(markNear(158, y));
    }

    // Marks the wrong way round: two lines, nothing shaded.
    system.toggleLoop();
    markRegion(12000, 10000, 9000);
    drawStrip();
    EXPECT_EQ(at(148, 125), at(175, 125));
    EXPECT_TRUE(markNear(138, 125));
    EXPECT_TRUE(markNear(158, 125));
}

TEST_F(LoopRegionDrawingTest, TheDrawingStaysInsideTheAreaItIsGiven) {
    // 8 ms a pixel from time 0 at x 0, as a zoomed editor might lay time out; the area starts
    // right of its own panel, so the start mark at x 0 falls outside it.
    markRegion(0, 1000, 500);
    const demogui::TimeArea area{64, 40, 200, 120};
    glClear(GL_COLOR_BUFFER_BIT);
    demogui::beginDraw();
    demogui::drawLoopRegion(system.loopRegion(), [](int t) { return t / 8; }, area);
    demogui::endDraw();

    const Rgba black{0, 0, 0, 255};
    EXPECT_TRUE(shaded(at(70, 80), black));
    EXPECT_TRUE(shaded(at(120, 41), black));
    EXPECT_EQ(at(60, 80), black);   // left of the area
    EXPECT_EQ(at(140, 80), black);  // after the end
    EXPECT_EQ(at(90, 35), black);   // above the area
    EXPECT_EQ(at(90, 125), black);  // below it
    EXPECT_EQ(at(0, 80), black);    // the start mark lies outside the area
    EXPECT_EQ(at(1, 80), black);
    EXPECT_TRUE(markNear(125, 80));
}
