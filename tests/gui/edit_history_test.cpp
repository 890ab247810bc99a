// The GUI's one history: steps undone and redone in order, a new change ending what could be
// redone, and a reload cutting it with a message that says why nothing more can be undone.
#include "gui/edit_history.h"

#include <gtest/gtest.h>

using demogui::EditHistory;

namespace {

// A step that moves `value` from `from` to `to`, made as a window would: the change first.
void change(EditHistory& history, int& value, int to) {
    const int from = value;
    value = to;
    history.record({"value " + std::to_string(from) + " to " + std::to_string(to), [&value, from] { value = from; },
                    [&value, to] { value = to; }});
}

TEST(EditHistory, UndoAndRedoWalkTheStepsAndANewChangeEndsTheRedos) {
    EditHistory history;
    int value = 0;
    for (int to : {1, 2, 3}) change(history, value, to);
    EXPECT_EQ(history.undo(), "undone: value 2 to 3");
    EXPECT_EQ(history.undo(), "undone: value 1 to 2");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(history.redo(), "redone: value 1 to 2");
    EXPECT_EQ(value, 2);
    change(history, value, 7);
    EXPECT_EQ(history.redo(), "nothing to redo");
    EXPECT_EQ(history.undo(), "undone: value 2 to 7");
    EXPECT_EQ(history.undo(), "undone: value 1 to 2");
    EXPECT_EQ(history.undo(), "undone: value 0 to 1");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(history.undo(), "nothing to undo");
    EXPECT_EQ(history.redoCount(), 3u);
}

TEST(EditHistory, AReloadIsNotCrossed) {
    EditHistory history;
    int value = 0;
    change(history, value, 1);
    history.cut("the reload of data/script.txt");
    EXPECT_EQ(history.undo(), "nothing to undo: the reload of data/script.txt is not undone");
    EXPECT_EQ(value, 1);
    change(history, value, 2);
    EXPECT_EQ(history.undo(), "undone: value 1 to 2");
    EXPECT_EQ(value, 1);
}

}  // namespace
