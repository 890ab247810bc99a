// The GUI in the running program, driven by replayed input in a stepped run (no waiting on the
// clock): Tab shows the windows over the frame, Ctrl + digit switches views, Tab hides them
// again, and the arrow keys still move time while the GUI is shown and no field is edited.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/input_script.h"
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

// The frame captured at the time (--step 10: frame k shows k × 10 ms, from 0).
DecodedPng frameAt(int timeMs) {
    char name[64];
    std::snprintf(name, sizeof name, "shots/frame_%06d.png", timeMs / 10);
    return readPng(name);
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
    InputScript input;
    input.at(100).move(320, 400);
    input.at(400).tap("Tab");
    input.at(700).chord("LeftControl", "3");
    input.at(1100).chord("LeftControl", "2");
    input.at(1500).chord("LeftControl", "1");
    // Held for a frame: time leaps a second, and the release (at 1940 ms) is due at once.
    input.at(1900).tap("Right");
    input.at(4000).tap("Tab");
    input.at(4500).tap("Escape");
    input.save("input.txt");

    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    const int exitCode =
        run(probeProgram(),
            {"-C", fs::current_path().string(), "--windowed", "--size", "640x480", "--samples", "0", "--no-sound",
             "--step", "10", "--input", "input.txt", "--capture", "shots", "--capture-times",
             "300,600,1000,1400,1800,4300"},
            {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(exitCode, 0) << readFile("stderr.txt");

    const DecodedPng hidden = frameAt(300), viewOne = frameAt(600), viewThree = frameAt(1000),
                     viewTwo = frameAt(1400), viewOneAgain = frameAt(1800);
    // Time leapt past 1940 ms by the seek; the frame captured at 4300 is the first at or after it.
    DecodedPng hiddenAgain;
    for (const auto& entry : fs::directory_iterator("shots")) {
        if (entry.path().filename().string() > "frame_000180.png") hiddenAgain = readPng(entry.path().string());
    }
    for (const DecodedPng* frame :
         std::initializer_list<const DecodedPng*>{&hidden, &viewOne, &viewThree, &viewTwo, &viewOneAgain, &hiddenAgain}) {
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

    // With the GUI shown and no field edited, the held arrow moved time by a whole second; the
    // frames' own 10 ms would not have come near.
    const auto all = draws(logMessages());
    ASSERT_FALSE(all.empty());
    EXPECT_GE(all.back().time, 4500);
    bool leapt = false;
    for (std::size_t i = 1; i < all.size(); ++i) leapt = leapt || all[i].time - all[i - 1].time >= 1000;
    EXPECT_TRUE(leapt);
}

}  // namespace
