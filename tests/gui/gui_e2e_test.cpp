// The GUI in the running program, on a private X server driven with xdotool: Tab shows the
// windows over the frame, Ctrl + digit switches views, Tab hides them again, and the arrow keys
// still move time while the GUI is shown and no field is being edited.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_run.h"
#include "support/png_reader.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// The production's fonts and the GUI font's page, and a script that shows the probe's blue
// scene for ten minutes.
void makeProduction() {
    fs::remove_all("data");  // left by an earlier run of the test
    fs::remove_all("shots");
    writeScript(script("endtime = 600000;\n", "blue 0 600000\n"));
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(data / "fonts", "data/fonts");
    fs::create_symlink(data / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

std::size_t capturedCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("shots")) ++count;
    return count;
}

// Waits for n more captured frames and returns a frame drawn after the wait began (the one
// before the newest, which may still be being written).
DecodedPng frameAfter(std::size_t n) {
    const std::size_t target = capturedCount() + n;
    for (int i = 0; i < 600 && capturedCount() < target; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    char name[64];
    std::snprintf(name, sizeof name, "shots/frame_%06zu.png", capturedCount() - 2);
    return readPng(name);
}

void holdCtrlAnd(const PrivateDisplay& display, const std::string& digit) {
    xdotool(display, "keydown ctrl keydown " + digit);
    frameAfter(3);
    xdotool(display, "keyup " + digit + " keyup ctrl");
}

// Window white over the scene's dark blue.
bool windowFill(const DecodedPng& frame, int x, int y) { return frame.at(x, y)[0] > 200; }
bool sceneOnly(const DecodedPng& frame, int x, int y) { return frame.at(x, y)[0] < 40; }

// Pixels that differ inside a rectangle of two frames.
int differences(const DecodedPng& a, const DecodedPng& b, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) count += a.at(x, y) != b.at(x, y);
    }
    return count;
}

TEST(GuiE2E, TabShowsTheWindowsCtrlDigitsSwitchViewsAndArrowsStillMoveTime) {
    makeProduction();
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(),
                {"-C", fs::current_path().string(), "--windowed", "--size", "640x480", "--samples", "0", "--no-sound",
                 "--step", "1", "--capture", "shots"},
                {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(waitForLog("probe blue draw"));
    focusDemoWindow(display);
    xdotool(display, "mousemove 320 400");
    const DecodedPng hidden = frameAfter(3);

    xdotool(display, "key Tab");
    const DecodedPng viewOne = frameAfter(3);
    holdCtrlAnd(display, "3");
    const DecodedPng viewThree = frameAfter(3);
    holdCtrlAnd(display, "2");
    const DecodedPng viewTwo = frameAfter(3);
    holdCtrlAnd(display, "1");
    const DecodedPng viewOneAgain = frameAfter(3);
    holdKey(display, "Right", 300);
    xdotool(display, "key Tab");
    const DecodedPng hiddenAgain = frameAfter(3);
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);

    for (const DecodedPng* frame : {&hidden, &viewOne, &viewThree, &viewTwo, &viewOneAgain, &hiddenAgain}) {
        ASSERT_TRUE(frame->ok());
    }
    // Free corners of the info (20, 35, 140 × 72), statistics (20, 120, 150 × 70) and help
    // (440, 35, 170 × 116 from its second frame) windows.
    const int corners[][2] = {{150, 100}, {160, 185}, {600, 145}};
    for (const auto& c : corners) {
        EXPECT_TRUE(sceneOnly(hidden, c[0], c[1]));
        EXPECT_TRUE(windowFill(viewOne, c[0], c[1]));
        EXPECT_TRUE(windowFill(viewThree, c[0], c[1]));
        EXPECT_TRUE(windowFill(viewOneAgain, c[0], c[1]));
        EXPECT_TRUE(sceneOnly(hiddenAgain, c[0], c[1]));
    }
    // View 2 is the spline editor alone, from y 100 down.
    EXPECT_TRUE(sceneOnly(viewTwo, 150, 60));
    EXPECT_TRUE(windowFill(viewTwo, 450, 300));
    // The info window's last line names the view: "timeline view", then "parameter view".
    EXPECT_GT(differences(viewOne, viewThree, 22, 80, 150, 95), 20);
    EXPECT_EQ(differences(viewOne, viewOneAgain, 22, 80, 150, 95), 0);
    // The pointer marker sits under the pointer in every view, red over the blue scene.
    for (const DecodedPng* frame : {&viewOne, &viewTwo, &viewThree}) {
        EXPECT_GT(frame->at(320, 400)[0], 200);
        EXPECT_LT(frame->at(320, 400)[2], 60);
    }

    // With the GUI shown and no field edited, the held arrow moved time by whole seconds; one
    // millisecond a frame would not have come near.
    const auto all = draws(logMessages());
    ASSERT_FALSE(all.empty());
    EXPECT_GE(all.back().time, 1000);
}

}  // namespace
