// The spline editor in the running program, on a private X server driven with xdotool: three
// clicks in add mode and "save spline" write data/splines/testispline.txt; a new run's "reload
// spline" shows those points, and reloading again does not add them a second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The production's fonts (the GUI's among them) and a script that shows the probe's blue scene
// for ten minutes. There is no data/splines/ yet: saving makes it.
void makeProduction() {
    writeScript(script("endtime = 600000;\n", "blue 0 600000\n"));
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(data / "fonts", "data/fonts");
    fs::create_symlink(data / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

// One GUI row of the production's font: half its base line (23) in whole pixels, plus 4.
constexpr int kRow = 23 / 2 + 4;
// The middle of a button of the editor's left column, in screen pixels (the editor's top is 100).
constexpr int kButtonX = 60;
int buttonY(int row) { return 100 + 10 + row * kRow + kRow / 2; }
const int kSaveRow = 24;
const int kReloadRow = 26;

std::size_t occurrences(const std::string& text) {
    const std::string log = readFile("log.txt");
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// Waits until the scene has drawn n more frames, so that input sent before has been sampled.
void waitFrames(int n) {
    const std::size_t target = occurrences("probe blue draw") + static_cast<std::size_t>(n);
    for (int i = 0; i < 1200 && occurrences("probe blue draw") < target; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// A press held across frames, then the release.
void clickHere(const PrivateDisplay& display) {
    xdotool(display, "mousedown 1");
    waitFrames(2);
    xdotool(display, "mouseup 1");
    waitFrames(2);
}

// The pointer moved there and seen by a frame, then a click.
void clickAt(const PrivateDisplay& display, int x, int y) {
    xdotool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y));
    waitFrames(2);
    clickHere(display);
}

// The program in this folder on the display; Tab shows the GUI and Ctrl+2 the spline editor.
void openEditor(const PrivateDisplay& display) {
    ASSERT_TRUE(waitForLog("probe blue draw"));
    focusDemoWindow(display);
    xdotool(display, "mousemove 700 550");
    xdotool(display, "key Tab");
    waitFrames(2);
    xdotool(display, "keydown ctrl keydown 2");
    waitFrames(3);
    xdotool(display, "keyup 2 keyup ctrl");
    waitFrames(2);
}

std::vector<std::string> programArgs(bool capture) {
    std::vector<std::string> args = {"-C",
                                     fs::current_path().string(),
                                     "--windowed",
                                     "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--samples",
                                     "0",
                                     "--no-sound",
                                     "--step",
                                     "1"};
    if (capture) args.insert(args.end(), {"--capture", "shots"});
    return args;
}

// The newest frame that is surely written whole: the one before the newest.
DecodedPng lastWholeFrame() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("shots")) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names.size() < 2 ? DecodedPng{} : readPng(names[names.size() - 2]);
}

// Points clicked at x 450, 520, 600 (8 ms a pixel from time 0, just right of the control panel)
// and y 250, 350, 450 (value (y - 100) / 550).
std::string savedFile(int firstTime) {
    return "name = testispline\npoints = 3\ntype = 1\nstiffness = 0.5\ntension = 0\nbias = 0\n"
           "controlpoint 0 = " + std::to_string(firstTime) + " 0.272727 false -1\n"
           "controlpoint 1 = " + std::to_string(firstTime + 560) + " 0.454545 false -1\n"
           "controlpoint 2 = " + std::to_string(firstTime + 1200) + " 0.636364 false -1\n";
}

// The time of the first "added point time <t> value ..." line of the log, -1 without one.
int firstAddedTime() {
    for (const std::string& m : logMessages()) {
        int t = 0;
        if (std::sscanf(m.c_str(), "added point time %d value", &t) == 1) return t;
    }
    return -1;
}

TEST(SplineEditorE2E, ClickedPointsAreSavedAndReloadedOnceInANewRun) {
    ScratchFolder scratch;  // no spline file of an earlier run
    makeProduction();
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    const std::map<std::string, std::string> env = {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
    int firstTime = -1;
    {
        Child child(probeProgram(), programArgs(false), env);
        openEditor(display);
        const int points[][2] = {{450, 250}, {520, 350}, {600, 450}};
        clickAt(display, points[0][0], points[0][1]);
        ASSERT_TRUE(waitForLog("added point time "));
        firstTime = firstAddedTime();
        // Time 0 lies right of the control panel, which ends well before x 450.
        ASSERT_GT(firstTime, 0);
        ASSERT_LT(firstTime, 450 * 8 - 100 * 8);
        const std::string added[] = {"", "added point time " + std::to_string(firstTime + 560) + " value 0.454545",
                                     "added point time " + std::to_string(firstTime + 1200) + " value 0.636364"};
        for (int i = 1; i < 3; ++i) {
            clickAt(display, points[i][0], points[i][1]);
            ASSERT_TRUE(waitForLog(added[i])) << added[i];
        }
        clickAt(display, kButtonX, buttonY(kSaveRow));
        xdotool(display, "key Escape");
        ASSERT_EQ(child.wait(), 0);
    }
    ASSERT_EQ(readFile("data/splines/testispline.txt"), savedFile(firstTime));

    Child child(probeProgram(), programArgs(true), env);
    openEditor(display);
    clickAt(display, kButtonX, buttonY(kReloadRow));
    ASSERT_TRUE(waitForLog("reloaded data/splines/testispline.txt with 3 points"));
    waitFrames(3);
    const DecodedPng frame = lastWholeFrame();

    clickHere(display);  // a second reload
    waitFrames(2);
    EXPECT_EQ(occurrences("reloaded data/splines/testispline.txt with 3 points"), 2u);
    clickAt(display, kButtonX, buttonY(kSaveRow));
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(readFile("data/splines/testispline.txt"), savedFile(firstTime));

    // The reloaded points as black discs, and the red curve between the first two.
    ASSERT_TRUE(frame.ok());
    ASSERT_EQ(frame.width, kWidth);
    for (const auto& p : {std::pair{450, 250}, std::pair{520, 350}, std::pair{600, 450}}) {
        const auto rgb = frame.at(p.first, p.second);
        EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 120) << p.first << "," << p.second;
    }
    bool curve = false;
    for (int y = 290; y <= 310; ++y) {
        const auto rgb = frame.at(485, y);
        curve = curve || (rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60);
    }
    EXPECT_TRUE(curve);
    EXPECT_GT(frame.at(485, 400)[0], 200);  // the window's white away from the curve
}

}  // namespace
