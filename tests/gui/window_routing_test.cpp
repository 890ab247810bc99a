// How a window hands the frame's input to its widgets and to itself: button actions, focus and
// keys, pointer events in creation order, and the window's own handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_button.h"
#include "gui/gui_text_field.h"
#include "gui/gui_window.h"
#include "gui_fixture.h"
#include "support/log_capture.h"

using namespace guitest;
using demogui::GUIWidget;
using demogui::GUIWindow;
using demogui::setInput;

namespace {

using Journal = std::vector<std::string>;

// A widget that writes every event it receives into a journal shared with its window.
class RecordingWidget : public GUIWidget {
public:
    RecordingWidget(GUIWindow* parent, std::string name, Journal& journal)
        : GUIWidget(parent, std::move(name)), journal_(journal) {}
    void onLeftPressed() override { note("leftPressed"); }
    void onRightPressed() override { note("rightPressed"); }
    void onLeftReleased() override { note("leftReleased"); }
    void onRightReleased() override { note("rightReleased"); }
    void onLeftDown() override { note("leftDown"); }
    void onRightDown() override { note("rightDown"); }
    void onWheel() override { note("wheel"); }
    void onKey(int code) override { note("key" + std::to_string(code)); }
    void draw() override {}
    void update() override {}

private:
    void note(const std::string& what) { journal_.push_back(name() + ":" + what); }
    Journal& journal_;
};

// A window at (100, 100), 300 × 200, that records its own events and actions.
class RecordingWindow : public GUIWindow {
public:
    RecordingWindow() { setRect(100, 100, 300, 200); }
    void build() override {}
    void draw() override {}
    void onAction(const std::string& name) override { journal.push_back("action:" + name); }
    void onLeftPressed() override { journal.push_back("window:leftPressed"); }
    void onWheel() override { journal.push_back("window:wheel"); }
    void onKey(int code) override { journal.push_back("window:key" + std::to_string(code)); }

    // Relative rectangle, like the factories.
    RecordingWidget* addRecorder(const std::string& name, int x, int y, int w, int h) {
        auto widget = std::make_unique<RecordingWidget>(this, name, journal);
        widget->setRect(x, y, w, h);
        return adopt(std::move(widget));
    }

    Journal journal;
};

class WindowRoutingTest : public GuiTest {
protected:
    bool frame(const demogui::InputSnapshot& s) {
        setInput(s);
        return window.handleInput();
    }
    RecordingWindow window;
};

TEST_F(WindowRoutingTest, OverlappingChildrenGetEveryEventInCreationOrderAndTheWindowNone) {
    window.addRecorder("first", 10, 10, 50, 50);
    window.addRecorder("second", 30, 30, 50, 50);
    demogui::InputSnapshot s = pressAt(140, 140);  // inside both
    s.rightPressed = s.rightDown = true;
    s.wheel = 240.0f;
    frame(s);
    const Journal expected = {"first:leftPressed", "first:rightPressed", "first:leftDown", "first:rightDown",
                              "first:wheel",       "second:leftPressed", "second:rightPressed", "second:leftDown",
                              "second:rightDown",  "second:wheel"};
    EXPECT_EQ(window.journal, expected);
}

TEST_F(WindowRoutingTest, ThePointerOutsideTheWindowRoutesNothing) {
    window.addRecorder("w", 0, 0, 300, 200);
    frame(keyAt(99, 150, 'A'));
    demogui::InputSnapshot s = pressAt(400, 150);  // the right edge lies outside
    frame(s);
    EXPECT_TRUE(window.journal.empty());
}

TEST_F(WindowRoutingTest, TheWindowGetsPointerEventsOnlyAwayFromItsChildren) {
    RecordingWidget* disabled = window.addRecorder("off", 10, 10, 50, 50);
    disabled->setEnabled(false);
    frame(pressAt(120, 120));  // over the disabled child: neither it nor the window hears it
    EXPECT_TRUE(window.journal.empty());

    demogui::InputSnapshot s = pressAt(250, 250);
    s.wheel = -120.0f;
    frame(s);
    EXPECT_EQ(window.journal, (Journal{"window:leftPressed", "window:wheel"}));
}

TEST_F(WindowRoutingTest, AReleaseOverAButtonReportsItsActionEvenWhenDisabled) {
    window.addButton("button_off", 10, 10, "off", 40)->setEnabled(false);
    window.addButton("button_a", 60, 10, "a", 40);
    window.addButton("button_b", 60, 10, "b", 40);  // under button_a: the first one wins
    frame(releaseAt(115, 115));
    frame(releaseAt(165, 115));
    frame(pressAt(165, 115));  // a press alone is no click
    frame(releaseAt(250, 250));
    EXPECT_EQ(window.journal, (Journal{"action:button_off", "action:button_a"}));
}

TEST_F(WindowRoutingTest, KeysGoToTheFocusedFieldUntilReturnAndOtherwiseToTheWindow) {
    LogCapture log;
    demogui::GUITextField* field = window.addTextField("textfield_name", 10, 10, 100, kRow, "ab");
    field->setEditable(true);

    EXPECT_FALSE(frame(keyAt(250, 250, 'X')));
    EXPECT_EQ(window.journal, (Journal{"window:key88"}));
    window.journal.clear();

    EXPECT_TRUE(frame(pressAt(120, 115)));  // the click makes the field the focus
    EXPECT_EQ(window.focus(), field);
    EXPECT_TRUE(frame(keyAt(250, 250, 'C')));  // the pointer need not stay on the field
    EXPECT_EQ(field->getText(), "acb");  // the click put the cursor at 1
    EXPECT_TRUE(window.journal.empty());

    EXPECT_FALSE(frame(keyAt(250, 250, 13)));  // Return ends editing and drops the focus
    EXPECT_EQ(window.focus(), nullptr);
    EXPECT_TRUE(window.journal.empty());  // the Return was consumed by the field
    frame(keyAt(250, 250, 'D'));
    EXPECT_EQ(field->getText(), "acb");
    EXPECT_EQ(window.journal, (Journal{"window:key68"}));
}

TEST_F(WindowRoutingTest, AFocusedFieldGetsItsKeysWhileThePointerIsOutsideTheWindow) {
    demogui::GUITextField* field = window.addTextField("textfield_name", 10, 10, 100, kRow, "ab");
    field->setEditable(true);
    frame(pressAt(135, 115));  // past the text: the cursor at its end
    for (int key : {int{'Q'}, demogui::GUITextField::kBackspace, int{'R'}}) {
        EXPECT_TRUE(frame(keyAt(10, 10, key))) << key;  // the core keeps its keys back meanwhile
    }
    EXPECT_EQ(field->getText(), "abr");
    EXPECT_FALSE(frame(keyAt(10, 10, 13)));  // Return, from outside as well
    EXPECT_EQ(window.focus(), nullptr);
    EXPECT_TRUE(window.journal.empty());
}

TEST_F(WindowRoutingTest, APressAnywhereButOnTheFieldEndsTheEditing) {
    demogui::GUITextField* field = window.addTextField("textfield_name", 10, 10, 100, kRow, "ab");
    field->setEditable(true);
    window.addRecorder("other", 10, 100, 50, 50);
    const struct {
        const char* where;
        int x, y;
    } presses[] = {{"on another widget", 120, 210}, {"on the window itself", 350, 250}, {"outside the window", 20, 20}};
    for (const auto& press : presses) {
        frame(pressAt(115, 115));
        ASSERT_TRUE(field->isEditing());
        EXPECT_FALSE(frame(pressAt(press.x, press.y))) << press.where;
        EXPECT_FALSE(field->isEditing()) << press.where;
        EXPECT_EQ(window.focus(), nullptr) << press.where;
        frame(keyAt(250, 250, 'Z'));
        EXPECT_EQ(field->getText(), "ab") << press.where;
    }
    // A press on the field itself keeps it editing.
    frame(pressAt(115, 115));
    EXPECT_TRUE(frame(pressAt(125, 115)));
    EXPECT_TRUE(field->isEditing());
}

TEST_F(WindowRoutingTest, FindChildMatchesWholeNamesAndChecksTheClass) {
    window.addButton("button_save", 0, 0, "save");
    window.addTextField("textfield_save", 0, 20, "x");
    EXPECT_NE(window.findChild("button_save"), nullptr);
    EXPECT_EQ(window.findChild("button_sav"), nullptr);
    EXPECT_EQ(window.findChild("button_save "), nullptr);
    EXPECT_NE(window.findChild<demogui::GUITextField>("textfield_save"), nullptr);
    EXPECT_EQ(window.findChild<demogui::GUITextField>("button_save"), nullptr);
}

TEST_F(WindowRoutingTest, MessagesAreLoggedAndShownInTheInfoField) {
    LogCapture log;
    window.showInfo("nothing to show");  // no field yet: only the log
    demogui::GUITextField* info = window.addTextField("actioninfotextfield", 0, 0, "");
    window.showError("bad name");
    EXPECT_EQ(info->getText(), "bad name");
    window.showInfo("saved");
    EXPECT_EQ(info->getText(), "saved");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"nothing to show", "GUI error: bad name", "saved"}));
}

}  // namespace
