// The spline editor in the running program, driven by replayed input in stepped runs: clicks in
// add mode, a point dragged, the type changed and "save spline" write data/splines/testispline.txt;
// the same session replayed again writes the same file and draws the same frames; a new run's
// "reload spline" shows the saved points, and reloading again does not add them a second time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/input_script.h"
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
// The middle of an item of a radio group at the editor's top (its caption takes the first row).
int radioItemY(int item) { return 100 + 10 + (item + 1) * kRow + kRow / 2; }
constexpr int kEditModeX = 30;                  // "add points", "edit points", "edit timeline"
constexpr int kSplineTypeX = kWidth - 150 + 20;  // "Piecewise", "Linear", "Cosine", ...

// Tab shows the GUI, Ctrl + 2 the spline editor; the pointer rests away from every widget.
InputScript openEditor() {
    InputScript input;
    input.move(700, 550).tap("Tab").chord("LeftControl", "2");
    return input;
}

std::vector<std::string> programArgs(const std::string& shots, const std::string& captureTimes = "") {
    std::vector<std::string> args = {"-C",        fs::current_path().string(),
                                     "--windowed", "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "--samples", "0",
                                     "--no-sound", "--step",
                                     "10",        "--input",
                                     "input.txt"};
    if (!shots.empty()) args.insert(args.end(), {"--capture", shots});
    if (!captureTimes.empty()) args.insert(args.end(), {"--capture-times", captureTimes});
    return args;
}

int runProbe(const PrivateDisplay& display, const std::vector<std::string>& args) {
    return run(probeProgram(), args, {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
}

std::vector<std::string> sortedFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "controlpoint N = time value split twin" lines of a spline file: time and value.
std::vector<std::pair<int, float>> points(const std::string& file) {
    std::vector<std::pair<int, float>> result;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        int index = 0, time = 0;
        float value = 0.0f;
        if (std::sscanf(line.c_str(), "controlpoint %d = %d %f", &index, &time, &value) == 3)
            result.emplace_back(time, value);
    }
    return result;
}

TEST(SplineEditorE2E, ASessionReplayedTwiceWritesTheSameFileAndDrawsTheSameFrames) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input = openEditor();
    // Time 0 is at the control panel's right edge, 160 pixels in; 8 ms a pixel. The band ends
    // left of the column of controls, and of the list box beside it that a 600 high window has
    // no room for under the splines list, near x 580.
    for (const auto& [x, y] : {std::pair{450, 250}, std::pair{520, 350}, std::pair{565, 450}}) input.click(x, y);
    input.click(kEditModeX, radioItemY(1));  // edit points
    input.drag(520, 350, 560, 300);
    input.click(kSplineTypeX, radioItemY(2));  // Cosine
    input.click(kButtonX, buttonY(kSaveRow));
    const int end = input.time();
    input.move(700, 550).tap("Escape");
    input.save("input.txt");
    const std::string times = std::to_string(end / 3) + "," + std::to_string(2 * end / 3) + "," + std::to_string(end);

    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    std::vector<std::string> files;
    for (const char* shots : {"shots1", "shots2"}) {
        fs::remove_all("data/splines");
        ASSERT_EQ(runProbe(display, programArgs(shots, times)), 0) << readFile("stderr.txt");
        files.push_back(readFile("data/splines/testispline.txt"));
    }
    EXPECT_EQ(files[0], files[1]);

    // Three points at 290, 360 and 405 pixels from time 0, the middle one dragged 40 pixels right
    // (8 ms a pixel) and 50 up (value (y - 100) / 430: the band fills the 600 high window down to
    // the three lines under it), and the type Cosine.
    EXPECT_NE(files[0].find("points = 3\ntype = 2\n"), std::string::npos) << files[0];
    const auto saved = points(files[0]);
    ASSERT_EQ(saved.size(), 3u) << files[0];
    EXPECT_EQ(saved[1].first - saved[0].first, (400 - 290) * 8);
    EXPECT_EQ(saved[2].first - saved[0].first, (405 - 290) * 8);
    EXPECT_NEAR(saved[0].second, 150.0f / 430.0f, 1e-5f);
    EXPECT_NEAR(saved[1].second, 200.0f / 430.0f, 1e-5f);
    EXPECT_NEAR(saved[2].second, 350.0f / 430.0f, 1e-5f);

    const auto names = sortedFiles("shots1");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(sortedFiles("shots2"), names);
    for (const std::string& name : names) {
        EXPECT_EQ(readFile("shots1/" + name), readFile("shots2/" + name)) << name;
    }
    // The last frame shows the saved spline: its points as black discs.
    const DecodedPng last = readPng("shots1/" + names.back());
    ASSERT_TRUE(last.ok());
    const auto rgb = last.at(450, 250);
    EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 120);
}

// Points clicked at x 290, 360, 405 from time 0 (8 ms a pixel) and y 250, 350, 450 (value
// (y - 100) / 430).
const char* const kSavedFile =
    "name = testispline\npoints = 3\ntype = 1\nstiffness = 0.5\ntension = 0\nbias = 0\n"
    "controlpoint 0 = 2320 0.3488372 false -1\n"
    "controlpoint 1 = 2880 0.5813953 false -1\n"
    "controlpoint 2 = 3240 0.81395346 false -1\n";

TEST(SplineEditorE2E, ClickedPointsAreSavedAndReloadedOnceInANewRun) {
    ScratchFolder scratch;  // no spline file of an earlier run
    makeProduction();
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    {
        InputScript input = openEditor();
        // Time 0 is at the control panel's right edge, 160 pixels in; 8 ms a pixel.
        for (const auto& [x, y] : {std::pair{450, 250}, std::pair{520, 350}, std::pair{565, 450}}) input.click(x, y);
        input.click(kButtonX, buttonY(kSaveRow)).tap("Escape");
        input.save("input.txt");
        ASSERT_EQ(runProbe(display, programArgs("")), 0) << readFile("stderr.txt");
        for (const char* added : {"added point time 2320 value 0.348837", "added point time 2880 value 0.581395",
                                  "added point time 3240 value 0.813953"}) {
            EXPECT_TRUE(logContains(added)) << added;
        }
    }
    ASSERT_EQ(readFile("data/splines/testispline.txt"), kSavedFile);

    InputScript input = openEditor();
    input.click(kButtonX, buttonY(kReloadRow));
    const int reloaded = input.wait(200).time();
    input.click(kButtonX, buttonY(kReloadRow));  // a second reload
    input.click(kButtonX, buttonY(kSaveRow)).tap("Escape");
    input.save("input.txt");
    ASSERT_EQ(runProbe(display, programArgs("shots", std::to_string(reloaded))), 0) << readFile("stderr.txt");
    std::size_t count = 0;
    const std::string log = readFile("log.txt");
    for (std::size_t at = log.find("reloaded data/splines/testispline.txt with 3 points"); at != std::string::npos;
         at = log.find("reloaded data/splines/testispline.txt with 3 points", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(readFile("data/splines/testispline.txt"), kSavedFile);

    // The reloaded points as black discs, and the red curve between the first two.
    const auto names = sortedFiles("shots");
    ASSERT_EQ(names.size(), 1u);
    const DecodedPng frame = readPng("shots/" + names.front());
    ASSERT_TRUE(frame.ok());
    ASSERT_EQ(frame.width, kWidth);
    for (const auto& p : {std::pair{450, 250}, std::pair{520, 350}, std::pair{565, 450}}) {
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
