// The three dialogs: layout, default messages, the buttons that finish them, and where typed
// keys go in the text input dialog. Each frame is given to a dialog as the manager gives it: the
// dialog's own handlers first, then its widget routing.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/gui_dialogs.h"
#include "gui/gui_text_field.h"
#include "gui/gui_window.h"
#include "gui_fixture.h"

using namespace guitest;
using demogui::DialogResult;
using demogui::GUIDialog;
using demogui::GUITextField;

namespace {

// Dialogs of 200 × 100 at (220, 190), as the manager centres them on a 640 × 480 screen.
constexpr int kLeft = 220, kTop = 190;

class DialogsTest : public GuiTest {
protected:
    void place(GUIDialog& dialog) {
        dialog.setRect(kLeft, kTop, 200, 100);
        dialog.build();
        dialog.open();
    }
    // One frame of modal input; true once the dialog is finished.
    bool frame(GUIDialog& dialog, const demogui::InputSnapshot& s) {
        demogui::setInput(s);
        demogui::deliverPointerEvents(dialog);
        if (s.anyKeyHit) dialog.onKey(s.keyCode);
        return dialog.handleInput();
    }
    static GUITextField& field(GUIDialog& dialog) { return *dialog.findChild<GUITextField>("textfield_text"); }
    // Centre of a child in screen pixels.
    static std::pair<int, int> centre(GUIDialog& dialog, const std::string& name) {
        const demogui::GUIWidget* w = dialog.findChild(name);
        return {w->x() + w->width() / 2, w->y() + w->height() / 2};
    }
    bool click(GUIDialog& dialog, const std::string& name) {
        const auto [x, y] = centre(dialog, name);
        frame(dialog, pressAt(x, y));
        return frame(dialog, releaseAt(x, y));
    }
    // Inside the dialog but over none of its widgets.
    static constexpr int kFreeX = kLeft + 195, kFreeY = kTop + 50;
};

TEST_F(DialogsTest, ButtonsSitAlongTheBottomRow) {
    demogui::GUIConfirmationDialog confirm;
    place(confirm);
    const demogui::GUIWidget* yes = confirm.findChild("button_yes");
    const demogui::GUIWidget* no = confirm.findChild("button_no");
    EXPECT_EQ(yes->x(), kLeft + 10);
    EXPECT_EQ(yes->y(), kTop + 100 - kRow * 3 / 2);
    EXPECT_EQ(yes->width(), 80);
    EXPECT_EQ(no->x(), kLeft + 200 - 80 - 10);
    EXPECT_EQ(field(confirm).getText(), "are you sure?");

    demogui::GUITextInputDialog text;
    place(text);
    EXPECT_EQ(text.findChild("button_ok")->width(), 180);
    EXPECT_EQ(field(text).y(), kTop + kRow);
    EXPECT_TRUE(field(text).isEditable());
}

TEST_F(DialogsTest, TextFieldsFitInsideTheirDialog) {
    demogui::GUIConfirmationDialog confirm;
    demogui::GUIInfoDialog info;
    demogui::GUITextInputDialog text;
    for (GUIDialog* dialog : std::initializer_list<GUIDialog*>{&confirm, &info, &text}) {
        place(*dialog);
        const GUITextField& f = field(*dialog);
        EXPECT_GE(f.x(), dialog->x());
        EXPECT_LE(f.x() + f.width(), dialog->x() + dialog->width());
        EXPECT_LE(f.y() + f.height(), dialog->y() + dialog->height());
    }
}

TEST_F(DialogsTest, TheConfirmationDialogFinishesWithTheAnswerClicked) {
    demogui::GUIConfirmationDialog dialog;
    place(dialog);
    EXPECT_FALSE(frame(dialog, releaseAt(kFreeX, kFreeY)));
    EXPECT_TRUE(click(dialog, "button_yes"));
    EXPECT_TRUE(dialog.result().answer);
    dialog.open();  // reused: finished again only by a button
    EXPECT_FALSE(dialog.isFinished());
    EXPECT_TRUE(click(dialog, "button_no"));
    EXPECT_FALSE(dialog.result().answer);
}

TEST_F(DialogsTest, TheInfoDialogWrapsItsMessageAndFinishesWithOk) {
    demogui::GUIInfoDialog dialog;
    place(dialog);
    EXPECT_EQ(dialog.message(), "this is info text?");
    dialog.setMessage("a message far too long to stand on one line of the dialog");
    const GUITextField& text = field(dialog);
    ASSERT_GT(text.lines().size(), 1u);
    for (const std::string& line : text.lines()) EXPECT_LE(demogui::textWidth(line), text.width());
    EXPECT_FALSE(dialog.result().answer);
    EXPECT_TRUE(click(dialog, "button_ok"));
    EXPECT_TRUE(dialog.result().answer);
}

TEST_F(DialogsTest, ReturnThenOkDeliversTheDefaultTextUnchanged) {
    demogui::GUITextInputDialog dialog;
    place(dialog);
    EXPECT_FALSE(frame(dialog, keyAt(kFreeX, kFreeY, 13)));
    EXPECT_TRUE(click(dialog, "button_ok"));
    EXPECT_EQ(dialog.result().text, "replace this text");
}

TEST_F(DialogsTest, TypingAwayFromTheWidgetsGoesIntoTheFieldOnce) {
    demogui::GUITextInputDialog dialog;
    place(dialog);
    frame(dialog, keyAt(kFreeX, kFreeY, 'S'));
    EXPECT_EQ(dialog.result().text, "replace this texst");  // the cursor stood before the last 't'
    frame(dialog, keyAt(kLeft - 50, kFreeY, 'S'));  // outside the dialog as well
    EXPECT_EQ(dialog.result().text, "replace this texsst");

    // Clicked into, the field holds the focus: the key reaches it once, not twice.
    const auto [fx, fy] = centre(dialog, "textfield_text");
    frame(dialog, pressAt(fx, fy));
    frame(dialog, keyAt(kFreeX, kFreeY, 'Q'));
    const std::string typed = dialog.result().text;
    EXPECT_EQ(std::count(typed.begin(), typed.end(), 'q'), 1) << typed;
}

TEST_F(DialogsTest, KeysOverTheOkButtonAreNotTyped) {
    demogui::GUITextInputDialog dialog;
    place(dialog);
    const auto [x, y] = centre(dialog, "button_ok");
    frame(dialog, keyAt(x, y, 'Z'));
    EXPECT_EQ(dialog.result().text, "replace this text");
    dialog.setMessage("splinename");
    frame(dialog, keyAt(x, y, 'Z'));
    EXPECT_TRUE(click(dialog, "button_ok"));
    EXPECT_EQ(dialog.result().text, "splinename");
}

}  // namespace
