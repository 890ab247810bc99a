// Drawing rules that need no pixels: which outlines are culled, and how numbers are written.
#include <gtest/gtest.h>

#include "core/demo_system.h"
#include "gui/gui_draw.h"
#include "support/log_capture.h"
#include "gui_fixture.h"

using namespace guitest;

namespace {

class DrawRulesTest : public GuiTest {};

TEST_F(DrawRulesTest, OutlinesWhollyOffTheScreenAreSkipped) {
    const struct {
        int x, y, w, h;
        bool drawn;
    } cases[] = {
        {-50, 10, 40, 40, false},   // left of the screen
        {-50, 10, 50, 40, true},    // touching the left edge
        {10, -60, 40, 50, false},   // above
        {641, 10, 5, 5, false},     // right of the 640-pixel screen
        {640, 480, 5, 5, true},     // on the corner
        {10, 481, 5, 5, false},     // below
        {-10, -10, 700, 500, true}, // around the whole screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(demogui::outlineVisible(c.x, c.y, c.w, c.h), c.drawn) << c.x << "," << c.y;
    }
}

TEST_F(DrawRulesTest, NumbersAreWrittenAsAStreamWritesThem) {
    EXPECT_EQ(demogui::labelNumber("fps = ", 59.8802395f), "fps = 59.8802");
    EXPECT_EQ(demogui::labelNumber("fps = ", 60.0f), "fps = 60");
    EXPECT_EQ(demogui::labelNumber("x = ", 12345678.0f), "x = 1.23457e+07");
    EXPECT_EQ(demogui::labelNumber("time = ", -1500), "time = -1500");
    EXPECT_EQ(demogui::labelNumber("", 0), "0");
}

TEST(GuiStartTest, WithoutAWindowTheGuiStaysOffWithOneLogLine) {
    LogCapture log;
    democore::DemoSystem::instance().reset();
    EXPECT_FALSE(demogui::initialise(nullptr));
    EXPECT_FALSE(demogui::isAvailable());
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"developer GUI off: there is no window to draw it in"}));
    // Measures and drawing calls are harmless without the font.
    EXPECT_EQ(demogui::lineHeight(2), 8);
    EXPECT_EQ(demogui::textWidth("abc"), 0);
    demogui::drawText(0, 0, "abc", Color4(), demogui::kTextTopLeft);
}

}  // namespace
