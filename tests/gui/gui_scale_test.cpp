// The GUI's scale: how it follows the window's size, the script's setting over it, and the
// pointer and screen size the snapshots give in the GUI's own units.
#include <gtest/gtest.h>

#include "gui/gui_scale.h"
#include "gui/input_snapshot.h"
#include "platform/input_state.h"

using demogui::guiScaleFor;

namespace {

TEST(GuiScale, FollowsTheTighterSideOfAWindowLargerThanTheDesignSize) {
    const struct {
        int width, height;
        float setting, scale;
    } cases[] = {
        {640, 480, 0.0f, 1.0f},     // smaller: the GUI keeps its size
        {800, 600, 0.0f, 1.0f},
        {960, 540, 0.0f, 1.0f},
        {1280, 720, 0.0f, 1.0f},    // the design size
        {1280, 1024, 0.0f, 1.0f},   // taller only: the width already holds the layout
        {1600, 900, 0.0f, 1.25f},
        {1920, 1080, 0.0f, 1.5f},
        {1920, 1200, 0.0f, 1.5f},   // 16:10, the width decides
        {2560, 1080, 0.0f, 1.5f},   // ultra-wide, the height decides
        {2560, 1440, 0.0f, 2.0f},
        {3840, 2160, 0.0f, 3.0f},
        {0, 0, 0.0f, 1.0f},         // no window
        {1920, 1080, 1.0f, 1.0f},   // the script's setting wins either way
        {800, 600, 2.0f, 2.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(guiScaleFor(c.width, c.height, c.setting), c.scale) << c.width << "x" << c.height << " "
                                                                           << c.setting;
    }
}

TEST(GuiScale, TheScreenInGuiUnitsReachesTheWindowsEdge) {
    EXPECT_EQ(demogui::guiScreenSize(1920, 1.5f), 1280);
    EXPECT_EQ(demogui::guiScreenSize(1080, 1.5f), 720);
    EXPECT_EQ(demogui::guiScreenSize(1000, 1.5f), 667);  // 666.7: the last unit still shown
    EXPECT_EQ(demogui::guiScreenSize(800, 1.0f), 800);
}

// Clicks and drags at 1920x1080 land where the GUI, laid out for 1280x720, drew what was clicked.
TEST(GuiScale, PointerAndScreenComeInGuiUnits) {
    demogui::setInput({});
    platform::InputState state;
    state.beginMessageStep();
    state.mouseMoved(300.0f, 600.0f);
    demogui::sampleInput(state, 1920, 1080, 1.5f);
    state.beginMessageStep();
    state.leftButton(true);
    state.mouseMoved(450.0f, 615.0f);
    demogui::sampleInput(state, 1920, 1080, 1.5f);

    const std::vector<demogui::InputSnapshot>& frame = demogui::frameInputs();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_TRUE(frame[0].leftPressed);
    EXPECT_FLOAT_EQ(frame[0].mouseX, 200.0f) << "the press where it happened";
    EXPECT_FLOAT_EQ(frame[0].mouseY, 400.0f);
    EXPECT_EQ(demogui::mouseX(), 300);
    EXPECT_EQ(demogui::mouseY(), 410);
    EXPECT_EQ(demogui::mouseDeltaX(), 100) << "a drag moves by GUI units too";
    EXPECT_EQ(demogui::input().screenWidth, 1280);
    EXPECT_EQ(demogui::input().screenHeight, 720);

    state.beginMessageStep();
    demogui::sampleInput(state, 800, 600);  // at scale 1 nothing changes
    EXPECT_EQ(demogui::mouseX(), 450);
    EXPECT_EQ(demogui::input().screenWidth, 800);
}

}  // namespace
