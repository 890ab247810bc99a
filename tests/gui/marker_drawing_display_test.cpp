// The script's markers drawn in a real window and read back: a line at each marker inside the
// area it is given and none outside it, the timeline strip drawing them at their times, and the
// names cut short where the next marker's line begins.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/demo_system.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/input_snapshot.h"
#include "gui/marker_drawing.h"
#include "gui/timeline_window.h"
#include "script/loaded_script.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"

using democore::Marker;
using Rgba = std::array<std::uint8_t, 4>;

namespace {

constexpr int kSize = GLTestContext::kWidth;

class MarkerDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        // One glyph, "A", 20 pixels wide before the GUI's half scale; its page is empty, so the
        // pixels read back are the lines alone.
        ASSERT_TRUE(installTestFont("guifont",
                                    "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n"
                                    "char id=65 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20 page=0 "
                                    "chnl=15\n",
                                    democore::Image(32, 32)));
        ASSERT_TRUE(demogui::initialise(nullptr));
        demogui::InputSnapshot s = demogui::input();
        s.mouseX = s.prevMouseX = s.mouseY = s.prevMouseY = -50.0f;
        demogui::setInput(s);
        system.setJumpTime(-1000000);
        saved = democore::LoadedScript::latest().markers;
    }
    void TearDown() override {
        democore::LoadedScript::latest().markers = saved;
        demogui::shutdownForTests();
        system.setJumpTime(0);
        system.reset();
        democore::TextureManager::instance().reset();
        democore::FontManager::instance().clear();
    }

    static Rgba at(int x, int y) { return GLTestContext::pixel(x, kSize - 1 - y); }
    static bool violet(const Rgba& p) {
        const Color4& c = demogui::kMarkerColour;
        return std::abs(p[0] - c.r * 255) < 12 && std::abs(p[1] - c.g * 255) < 12 && std::abs(p[2] - c.b * 255) < 12;
    }
    // A line on a whole-pixel x may land on either neighbour.
    static bool lineNear(int x, int y) { return violet(at(x - 1, y)) || violet(at(x, y)) || violet(at(x + 1, y)); }

    democore::DemoSystem& system = democore::DemoSystem::instance();
    std::vector<Marker> saved;
};

}  // namespace

TEST_F(MarkerDrawingTest, LinesStandAtTheMarkersInsideTheAreaOnly) {
    // 8 ms a pixel from time 0 at x 0; the area starts right of a panel, as in the editor.
    const std::vector<Marker> markers = {{0, "A", 1}, {800, "A", 2}, {1200, "A", 3}, {2400, "A", 4}};
    const demogui::TimeArea area{64, 40, 200, 120};
    glClear(GL_COLOR_BUFFER_BIT);
    demogui::beginDraw();
    demogui::drawMarkerLines(markers, [](int t) { return t / 8; }, area);
    demogui::endDraw();

    for (const int y : {42, 80, 118}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(lineNear(100, y));
        EXPECT_TRUE(lineNear(150, y));
        EXPECT_FALSE(lineNear(125, y));
        EXPECT_FALSE(lineNear(1, y));  // at x 0, left of the area
    }
    EXPECT_FALSE(lineNear(100, 35));  // above the area
    EXPECT_FALSE(lineNear(100, 125));  // below it
    for (int x = 201; x < kSize; ++x) EXPECT_FALSE(violet(at(x, 80))) << x;  // 2.4 s lies right of it
}

TEST_F(MarkerDrawingTest, TheTimelineStripDrawsTheScriptsMarkersAtTheirTimes) {
    // Now at 9 s, centre x 128, 100 ms a pixel: 10 s at x 138, 12 s at x 158.
    democore::LoadedScript::latest().markers = {{10000, "A", 1}, {12000, "AA", 2}};
    system.clock().setTime(9000);
    glClear(GL_COLOR_BUFFER_BIT);
    demogui::TimelineWindow strip;
    strip.setRect(0, 0, kSize, 250);
    strip.build();
    demogui::beginDraw();
    strip.draw();
    demogui::endDraw();
    for (const int y : {8, 125, 240}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(lineNear(138, y));
        EXPECT_TRUE(lineNear(158, y));
        EXPECT_FALSE(lineNear(148, y));
    }

    // Without markers nothing violet is left.
    democore::LoadedScript::latest().markers.clear();
    glClear(GL_COLOR_BUFFER_BIT);
    demogui::beginDraw();
    strip.draw();
    demogui::endDraw();
    EXPECT_FALSE(lineNear(138, 125));
    EXPECT_FALSE(lineNear(158, 125));
}

TEST_F(MarkerDrawingTest, NamesAreCutWhereTheNextLineBeginsAndAtTheAreasEdge) {
    const int letter = demogui::textWidth("A");
    ASSERT_GT(letter, 0);
    const std::string name(20, 'A');
    // Lines at x 100, 100 + 4 letters and 100 + 20 letters; the area ends 3 letters after the last.
    const std::vector<Marker> markers = {{50, name, 1}, {100, name, 2}, {100 + 4 * letter, name, 3},
                                         {100 + 20 * letter, name, 4}};
    const demogui::TimeArea area{60, 0, 100 + 23 * letter, 100};
    const auto places = demogui::placeMarkerLines(markers, [](int t) { return t; }, area);
    ASSERT_EQ(places.size(), 3u);  // the marker at 50 lies left of the area
    EXPECT_EQ(places[0].x, 100);
    // Each name is as long as fits between its line and the next (or the area's edge), with the
    // inset on both sides: one letter more would not fit.
    const int inset = demogui::kMarkerLabelInset;
    const int rooms[] = {4 * letter - 2 * inset, 16 * letter - 2 * inset, 3 * letter - inset};
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(demogui::textWidth(places[i].label), rooms[i]);
        EXPECT_GT(demogui::textWidth(places[i].label + "A"), rooms[i]);
        EXPECT_LT(places[i].label.size(), name.size());
    }
}
