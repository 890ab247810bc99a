// A session at real speed on the real window: xdotool drives the spline editor on a private X
// server while the program records its input. Replayed twice in a stepped run, the recording
// writes the same spline file as the live session did and draws the same frames both times.
// This is the test that keeps the window's own event path covered end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

void makeProduction() {
    writeScript(script("endtime = 600000;\n", "blue 0 600000\n"));
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(data / "fonts", "data/fonts");
    fs::create_symlink(data / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

std::size_t occurrences(const std::string& text) {
    const std::string log = readFile("log.txt");
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// Waits until the scene has drawn n more frames, so that input sent before has been taken.
void waitFrames(int n) {
    const std::size_t target = occurrences("probe blue draw") + static_cast<std::size_t>(n);
    for (int i = 0; i < 1200 && occurrences("probe blue draw") < target; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

void clickAt(const PrivateDisplay& display, int x, int y) {
    xdotool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y));
    waitFrames(2);
    xdotool(display, "mousedown 1");
    waitFrames(2);
    xdotool(display, "mouseup 1");
    waitFrames(2);
}

// The demo time of the last event of a recording.
int lastEventTime(const std::string& recording) {
    std::istringstream in(recording);
    int last = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') last = std::max(last, std::stoi(line));
    }
    return last;
}

std::vector<std::string> sortedFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LiveRecordE2E, ASessionRecordedLiveReplaysToTheSameSplineFileAndTheSameFramesTwice) {
    ScratchFolder scratch;
    makeProduction();
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    const std::map<std::string, std::string> env = {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
    const std::vector<std::string> common = {"-C",        fs::current_path().string(), "--windowed", "--size",
                                             "800x600",   "--samples",                 "0",          "--no-sound"};
    {
        // The wall clock, as a person plays it.
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--record-input", "live.txt"});
        Child child(probeProgram(), args, env);
        ASSERT_TRUE(waitForLog("probe blue draw"));
        focusDemoWindow(display);
        xdotool(display, "mousemove 700 550");
        xdotool(display, "key Tab");
        waitFrames(2);
        xdotool(display, "keydown ctrl keydown 2");
        waitFrames(3);
        xdotool(display, "keyup 2 keyup ctrl");
        waitFrames(2);
        // Within the band, which ends left of the controls at the right (near x 580 here).
        for (const auto& [x, y] : {std::pair{450, 250}, std::pair{520, 350}, std::pair{565, 450}}) clickAt(display, x, y);
        clickAt(display, 30, 147);  // "edit points"
        xdotool(display, "mousemove 520 350");
        waitFrames(2);
        xdotool(display, "mousedown 1");
        waitFrames(2);
        for (int i = 1; i <= 4; ++i) {
            xdotool(display, "mousemove " + std::to_string(520 + 10 * i) + " " + std::to_string(350 - 12 * i));
            waitFrames(1);
        }
        xdotool(display, "mouseup 1");
        waitFrames(2);
        clickAt(display, 670, 162);  // "Cosine"
        clickAt(display, 60, 477);   // "save spline"
        for (int i = 0; i < 400 && !fs::exists("data/splines/testispline.txt"); ++i) waitFrames(1);
        waitFrames(2);
        xdotool(display, "key Escape");
        ASSERT_EQ(child.wait(), 0) << readFile("stderr.txt");
    }
    const std::string live = readFile("data/splines/testispline.txt");
    const std::string recording = readFile("live.txt");
    ASSERT_NE(live.find("points = 3\ntype = 2\n"), std::string::npos) << live << "\n" << recording;
    ASSERT_NE(recording.find(" key down Tab\n"), std::string::npos) << recording;
    ASSERT_NE(recording.find(" button down 1\n"), std::string::npos) << recording;

    const int end = lastEventTime(recording);
    const std::string times = std::to_string(end / 2) + "," + std::to_string(end - 50);
    std::vector<std::string> splines;
    for (const char* shots : {"shots1", "shots2"}) {
        fs::remove_all("data/splines");
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--step", "10", "--input", "live.txt", "--capture", shots, "--capture-times", times});
        ASSERT_EQ(run(probeProgram(), args, env), 0) << readFile("stderr.txt");
        splines.push_back(readFile("data/splines/testispline.txt"));
    }
    EXPECT_EQ(splines[0], live);
    EXPECT_EQ(splines[1], live);
    const auto names = sortedFiles("shots1");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(sortedFiles("shots2"), names);
    for (const std::string& name : names) {
        EXPECT_EQ(readFile("shots1/" + name), readFile("shots2/" + name)) << name;
    }
}

}  // namespace
