// Undo and redo in the running program, driven by replayed input in stepped runs: points added in
// the spline editor and taken back with Ctrl+Z, given again with Ctrl+Shift+Z, and the recovery
// file at the run's end holding the spline as it then stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/gui_production.h"
#include "support/input_script.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {


void makeProduction() { makeGuiProduction(script("endtime = 600000;\n", "blue 0 600000\n")); }

// View 2 shown, three points added in "add points" mode.
InputScript threePoints() {
    InputScript input;
    input.at(100).move(790, 590);
    input.at(200).tap("Tab");
    input.at(300).chord("LeftControl", "2");
    input.at(600).click(450, 250).click(500, 300).click(550, 350);
    return input;
}

InputScript& undo(InputScript& input) { return input.chord("LeftControl", "Z"); }

InputScript& redo(InputScript& input) {
    return input.event("key down LeftControl").event("key down LeftShift").tap("Z").event("key up LeftShift").event(
        "key up LeftControl");
}

// The number of control points in the spline editor's recovery file, -1 without one.
int pointsKept() {
    const std::string kept = readFile("data/splines/testispline.unsaved.txt");
    if (kept.empty()) return -1;
    int count = 0;
    for (std::size_t at = kept.find("controlpoint "); at != std::string::npos; at = kept.find("controlpoint ", at + 1))
        ++count;
    return count;
}

int replay(const InputScript& input) {
    input.save("input.txt");
    return runGuiProbe({"--input", "input.txt"});
}

TEST(UndoE2E, TwoUndosLeaveOnePointAndARedoGivesOneBack) {
    const struct {
        const char* what;
        int undos;
        int redos;
        int points;
    } cases[] = {
        {"three added", 0, 0, 3},
        {"two undone", 2, 0, 1},
        {"two undone, one redone", 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        makeProduction();
        InputScript input = threePoints();
        for (int i = 0; i < c.undos; ++i) undo(input);
        for (int i = 0; i < c.redos; ++i) redo(input);
        input.wait(200).tap("Escape");
        ASSERT_EQ(replay(input), 0) << readFile("stderr.txt");
        EXPECT_EQ(pointsKept(), c.points) << readFile("log.txt");
        int undone = 0;
        for (const std::string& m : logMessages()) undone += m.rfind("undone: a point added to spline testispline", 0) == 0;
        EXPECT_EQ(undone, c.undos);
        EXPECT_EQ(logContains("redone: a point added to spline testispline"), c.redos > 0);
    }
}

}  // namespace
