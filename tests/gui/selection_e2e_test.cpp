// A group of points in the running spline editor, driven by replayed input in a stepped run: a
// box picks two of three points, and the group moved, copied and pasted, and stretched with Alt
// is each one step that Ctrl+Z takes back; the recovery file at the end holds the three points
// as they were added.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/gui_production.h"
#include "support/input_script.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {


void makeProduction() { makeGuiProduction(script("endtime = 600000;\n", "blue 0 600000\n")); }

// The times and values of the control points of a spline file.
std::vector<std::pair<int, float>> pointsIn(const std::string& path) {
    std::vector<std::pair<int, float>> points;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        int index = 0;
        int time = 0;
        float value = 0.0f;
        if (std::sscanf(line.c_str(), "controlpoint %d = %d %f", &index, &time, &value) == 3)
            points.emplace_back(time, value);
    }
    return points;
}

// The points the editor logged as it added them.
std::vector<int> addedTimes() {
    std::vector<int> times;
    for (const std::string& m : logMessages()) {
        int time = 0;
        if (std::sscanf(m.c_str(), "added point time %d", &time) == 1) times.push_back(time);
    }
    return times;
}

InputScript& boxAroundTheLastTwo(InputScript& input) { return input.drag(470, 200, 600, 400); }

TEST(SelectionE2E, ABoxedPairMovedPastedAndStretchedIsUndoneStepByStep) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input;
    input.at(100).move(790, 590);
    input.at(200).tap("Tab");
    input.at(300).chord("LeftControl", "2");
    input.at(600).click(450, 250).click(500, 300).click(550, 350);
    input.move(700, 450).tap("A");  // "edit points"
    boxAroundTheLastTwo(input);
    input.drag(500, 300, 540, 300).chord("LeftControl", "Z");
    input.chord("LeftControl", "C").chord("LeftControl", "V").chord("LeftControl", "Z");
    boxAroundTheLastTwo(input);
    input.event("key down LeftAlt").drag(500, 300, 550, 300).event("key up LeftAlt").chord("LeftControl", "Z");
    input.wait(200).tap("Escape");
    input.save("input.txt");

    ASSERT_EQ(runGuiProbe({"--input", "input.txt"}), 0) << readFile("stderr.txt");

    const std::vector<std::string> log = logMessages();
    std::vector<std::string> steps;
    for (const std::string& m : log) {
        if (m.rfind("undone: ", 0) == 0 || m.rfind("copied ", 0) == 0 || m.rfind("pasted ", 0) == 0) steps.push_back(m);
    }
    ASSERT_EQ(steps.size(), 5u) << readFile("log.txt");
    EXPECT_EQ(steps[0], "undone: points moved of spline testispline");
    EXPECT_EQ(steps[1], "copied 2 points");
    EXPECT_EQ(steps[2].rfind("pasted 2 points at ", 0), 0u) << steps[2];
    EXPECT_EQ(steps[3], "undone: 2 points added to spline testispline");
    EXPECT_EQ(steps[4], "undone: points moved of spline testispline") << "the stretch";

    // Everything taken back: the three points as they were added.
    const std::vector<int> added = addedTimes();
    ASSERT_EQ(added.size(), 3u);
    const auto kept = pointsIn("data/splines/testispline.unsaved.txt");
    ASSERT_EQ(kept.size(), 3u) << readFile("data/splines/testispline.unsaved.txt");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(kept[i].first, added[i]);
}

}  // namespace
