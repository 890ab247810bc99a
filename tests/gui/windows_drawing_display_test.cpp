// The timeline and the spline editor drawn into a real window and read back: the timeline's
// markers and boxes at the pixels its axis gives them, and the editor's curve running through
// its points. The font has no glyphs, so no text covers what is checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "gui/spline_editor_window.h"
#include "gui/timeline_window.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"

using democore::DemoSystem;
using Rgba = std::array<std::uint8_t, 4>;

namespace {

constexpr int kSize = GLTestContext::kWidth;

// A demo for the whole binary: a demo's teardown closes the system's window, which the other
// tests still draw into, so this one is never torn down.
democore::Demo& sharedDemo() {
    static democore::Demo* demo = new democore::Demo(democore::kDemoProduction, "data/script.txt",
                                                     [](democore::StartupConfig&) { return false; });
    return *demo;
}

class WindowsDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        // A font without glyphs: the GUI needs one, the pixels read back are the lines.
        ASSERT_TRUE(installTestFont("guifont", "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n",
                                    democore::Image(32, 32)));
        ASSERT_TRUE(demogui::initialise(&sharedDemo()));
        demogui::InputSnapshot s = demogui::input();
        s.mouseX = s.prevMouseX = s.mouseY = s.prevMouseY = -50.0f;
        demogui::setInput(s);
        DemoSystem::instance().clock().setTime(0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        demogui::shutdownForTests();
        democore::SyncRegistry::instance().clearAll();
        sharedDemo().clearTimeline();
        DemoSystem::instance().setJumpTime(0);
        democore::TextureManager::instance().reset();
        democore::FontManager::instance().clear();
    }

    // A window pixel, y counted down from the top as the GUI counts it.
    static Rgba at(int x, int y) { return GLTestContext::pixel(x, kSize - 1 - y); }
    static bool red(const Rgba& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
    static bool blue(const Rgba& p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }
    static bool black(const Rgba& p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }
    static bool background(const Rgba& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
    // The timeline strip's thin white over the black frame.
    static bool strip(const Rgba& p) {
        return std::abs(p[0] - 115) <= 3 && std::abs(p[1] - 115) <= 3 && std::abs(p[2] - 115) <= 3;
    }
    // Lines on whole-pixel coordinates may land on either neighbour.
    template <typename Test>
    static bool nearX(int x, int y, Test test) {
        return test(at(x - 1, y)) || test(at(x, y)) || test(at(x + 1, y));
    }
    template <typename Test>
    static bool nearY(int x, int y, Test test) {
        return test(at(x, y - 1)) || test(at(x, y)) || test(at(x, y + 1));
    }
};

TEST_F(WindowsDrawingTest, TheTimelineDrawsItsMarkersAndBoxesWhereTheAxisPutsThem) {
    sharedDemo().setEndTime(6000);                      // x 128 + 60
    sharedDemo().addTimelineEntry("a", 2000, 5000, 0);  // x 148 … 178, rows 30 … 80
    DemoSystem::instance().setJumpTime(-4000);          // x 88
    democore::TriggerList hits("t");
    hits.add({-6000, 2000, 1.0f});  // x 68 … 88, row 170 … 220
    democore::SyncRegistry::instance().registerTriggers("t", hits);

    demogui::TimelineWindow timeline(&sharedDemo());
    timeline.setRect(0, 0, kSize, 250);
    timeline.build();
    demogui::beginDraw();
    timeline.draw();
    demogui::endDraw();

    EXPECT_TRUE(nearX(128, 100, red));  // now, from y 15 down
    EXPECT_TRUE(strip(at(128, 8))) << int(at(128, 8)[0]);  // the frame shows through: 0.45 white
    EXPECT_TRUE(nearX(188, 100, red));   // the demo's end
    EXPECT_TRUE(nearX(88, 100, blue));   // the jump time
    EXPECT_TRUE(nearY(160, 30, black));  // the entry's box
    EXPECT_TRUE(nearY(160, 80, black));
    EXPECT_TRUE(nearX(148, 55, black));
    EXPECT_TRUE(nearX(178, 55, black));
    EXPECT_TRUE(strip(at(160, 55)));
    EXPECT_TRUE(strip(at(160, 100)));
    // The hit's decay from (68, 220) to (88, 170) in half ink: darker than the strip, not black.
    EXPECT_TRUE(nearX(78, 195, [](const Rgba& p) { return p[0] > 40 && p[0] < 80; })) << int(at(78, 195)[0]);
    EXPECT_TRUE(strip(at(80, 210)));
}

TEST_F(WindowsDrawingTest, TheEditorsCurveRunsThroughItsPoints) {
    // Placed so that its editing area covers the screen and its widgets lie off it, bar the
    // list box in the top right corner: time 0 at x 0, 8 ms a pixel; value 0 at y -200.
    demogui::SplineEditorWindow editor;
    editor.setRect(-130, -200, 600, 550);
    editor.build();
    editor.findChild<demogui::GUICheckbox>("checkbox_showcontrolpoints")->setChecked(false);
    editor.findChild<demogui::GUICheckbox>("checkbox_showtimemarkers")->setChecked(false);
    // Time 0 starts right of the control panel; panned back to the screen's left edge.
    demogui::InputSnapshot pan = demogui::input();
    pan.mouseX = 0.0f;
    pan.prevMouseX = static_cast<float>(editor.scrollOffset());
    demogui::setInput(pan);
    editor.onRightDown();
    ASSERT_EQ(editor.scrollOffset(), 0);
    pan.prevMouseX = pan.mouseX = -50.0f;
    demogui::setInput(pan);
    (void)editor.handleInput();
    struct Point {
        int x, y;
        float value;
    } points[] = {{40, 75, 0.5f}, {120, 212, 0.75f}, {200, 143, 0.625f}};
    for (const Point& p : points) editor.spline().addPoint(p.x * 8, p.value);
    DemoSystem::instance().clock().setTime(1200);  // the blue line at x 150

    demogui::beginDraw();
    editor.draw();
    demogui::endDraw();

    // Every column between the points holds a short run of red around the straight line.
    for (int x = 45; x <= 195; ++x) {
        if (x >= 148 && x <= 152) continue;
        const Point& a = x < 120 ? points[0] : points[1];
        const Point& b = x < 120 ? points[1] : points[2];
        const float expected = a.y + static_cast<float>(b.y - a.y) * (x - a.x) / (b.x - a.x);
        int top = kSize, bottom = -1;
        for (int y = 60; y < kSize; ++y) {
            if (!red(at(x, y))) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        ASSERT_GE(bottom, 0) << "no curve in column " << x;
        EXPECT_LE(top - 1, expected) << x;
        EXPECT_GE(bottom + 1, expected) << x;
        EXPECT_LT(bottom - top, 12) << x;
    }
    for (int y = 70; y < kSize; ++y) {
        EXPECT_FALSE(red(at(20, y))) << "before the first point, y " << y;
        EXPECT_FALSE(red(at(230, y))) << "after the last point, y " << y;
    }
    EXPECT_TRUE(nearX(150, 250, blue));
    EXPECT_TRUE(nearX(40, 250, black));   // the start's line
    EXPECT_TRUE(nearX(200, 250, black));  // the end's line

    // With the points shown, each sits on the curve as a black disc.
    editor.findChild<demogui::GUICheckbox>("checkbox_showcontrolpoints")->setChecked(true);
    demogui::beginDraw();
    editor.draw();
    demogui::endDraw();
    EXPECT_TRUE(black(at(120, 212)));
    EXPECT_TRUE(black(at(121, 213)));
}

}  // namespace
