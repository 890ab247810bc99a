// The spline editor fed with snapshots: its widgets, the mouse rules of the three edit modes,
// panning and zoom, the keys, the delete-and-reselect rule, the buttons, the two dialogs it
// reads back, and saving and reloading through files in the test's own folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/demo_system.h"
#include "gui/gui_button.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_dialog.h"
#include "gui/gui_list_box.h"
#include "gui/gui_radio_button.h"
#include "gui/gui_recovery.h"
#include "gui/gui_slider.h"
#include "gui/gui_text_field.h"
#include "gui/spline_editor_window.h"
#include "platform/gl_window.h"
#include "base/text_file.h"
#include "params/params.h"
#include "script/loaded_script.h"
#include "gui/edit_history.h"
#include "splines/spline_drafts.h"
#include "splines/spline_file.h"
#include "splines/spline_values.h"
#include "support/log_capture.h"
#include "window_fixture.h"

using namespace windowtest;
using demogui::GUIManager;
using demogui::SplineEditorWindow;
using demomath::ControlPoint;
using demomath::SplineRegistry;
namespace fs = std::filesystem;

namespace {

constexpr int kCtrl = 17;
constexpr int kDeleteKey = 46;

class EditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        demogui::InputSnapshot ctrl2 = at(-100, -100);
        ctrl2.keysDown.set(kCtrl);
        ctrl2.keysDown.set('2');
        frame(ctrl2);
        editor = static_cast<SplineEditorWindow*>(GUIManager::instance().window(demogui::WindowId::SplineEditor));
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(GUIManager::instance().getCurrentView(), 2);
        // Time 0 starts right of the control panel; panned back to the screen's left edge, the
        // cases below read screen x × 8 as milliseconds.
        ASSERT_EQ(editor->scrollOffset(), editor->panelRight());
        frame(rightDragBy(800, 375, -editor->panelRight()));
        ASSERT_EQ(editor->scrollOffset(), 0);
    }

    template <typename Widget>
    Widget& widget(const std::string& name) {
        Widget* found = editor->findChild<Widget>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // A left-button release over the middle of a widget: how a button reports its click.
    void click(const std::string& name) {
        const demogui::GUIWidget& w = widget<demogui::GUIWidget>(name);
        frame(releaseAt(w.x() + w.width() / 2, w.y() + w.height() / 2));
    }
    // A whole click on the editing area: press, then release.
    void clickAt(int x, int y) {
        frame(pressAt(x, y));
        frame(releaseAt(x, y));
    }
    void editMode(int mode) {
        widget<demogui::GUIRadioButton>("radiobutton_editmode").setSelected(mode - 1);
        frame(at(-100, -100));
    }
    std::string message() { return widget<demogui::GUITextField>("actioninfotextfield").getText(); }
    std::vector<int> times() const {
        std::vector<int> result;
        for (const ControlPoint& p : editor->spline().points()) result.push_back(p.time);
        return result;
    }
    void addPoints(std::initializer_list<std::pair<int, float>> points) {
        for (const auto& [t, v] : points) editor->spline().addPoint(t, v);
    }
    // The Delete key hit since the last message step, as the window records it.
    void hitDeleteKey(const demogui::InputSnapshot& s) {
        platform::InputState& keys = system.window()->input();
        keys.beginMessageStep();
        keys.keyPressed(kDeleteKey);
        frame(s);
        keys.keyReleased(kDeleteKey);
        keys.beginMessageStep();
    }
    // The dialog the editor opened, given a text and finished with its "ok" button.
    void answerDialog(const std::string& text) {
        demogui::GUIDialog* dialog = GUIManager::instance().getActiveDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->setMessage(text);
        const demogui::GUIWidget* ok = dialog->findChild("button_ok");
        frame(releaseAt(ok->x() + 5, ok->y() + 5));
        EXPECT_EQ(GUIManager::instance().getActiveDialog(), nullptr);
    }

    LogCapture log;
    SplineEditorWindow* editor = nullptr;
};

TEST_F(EditorTest, BuildPlacesEveryWidgetInCreationOrderAndRegistersTheSpline) {
    EXPECT_EQ(editor->x(), 0);
    EXPECT_EQ(editor->y(), 100);
    EXPECT_EQ(editor->width(), kWidth);
    EXPECT_EQ(editor->height(), 550);
    struct Row {
        std::string name;
        int x, y;
        std::string label;  // buttons only
    };
    const int r = kRow;
    const auto& splines = widget<demogui::GUIListBox>("listbox_splines");
    const int splinesListBottom = splines.y() - 100 + splines.height();
    const std::vector<Row> rows = {
        {"radiobutton_splinetype", kWidth - 150, 10, ""},
        {"slider_stiffness", kWidth - 150, 10 + 8 * r, ""},
        {"slider_tension", kWidth - 150, 10 + 10 * r, ""},
        {"slider_bias", kWidth - 150, 10 + 11 * r, ""},
        {"radiobutton_editmode", 10, 10, ""},
        {"checkbox_showcontrolpoints", 10, 10 + 5 * r, ""},
        {"checkbox_showruler", 10, 10 + 6 * r, ""},
        {"checkbox_showtimemarkers", 10, 10 + 7 * r, ""},
        {"checkbox_clamptounity", 10, 10 + 9 * r, ""},
        {"slider_valuezoom", 10, 10 + 10 * r, ""},
        {"slider_timezoom", 10, 10 + 11 * r, ""},
        {"button_deletecontrolpoint", 10, 10 + 13 * r, "delete point"},
        {"button_setcontrolpoint", 10, 10 + 14 * r, "set point value"},
        {"button_splitpoint", 10, 10 + 15 * r, "split point"},
        {"button_unsplitpoint", 10, 10 + 16 * r, "unsplit point"},
        {"button_pointinterpolation", 10, 10 + 17 * r, "to next: linear"},
        {"button_gotosplinestart", 10, 10 + 18 * r, "go to spline start"},
        {"button_gotosplineend", 10, 10 + 19 * r, "go to spline end"},
        {"button_movetoeffect", 10, 10 + 20 * r, "move to effect"},
        {"button_teststuff", 10, 10 + 21 * r, "teststuff"},
        {"button_newspline", 10, 10 + 23 * r, "new spline"},
        {"button_savespline", 10, 10 + 24 * r, "save spline"},
        {"button_savesplineas", 10, 10 + 25 * r, "save spline as"},
        {"button_loadspline", 10, 10 + 26 * r, "reload spline"},
        {"button_deletespline", 10, 10 + 27 * r, "delete spline"},
        {"textfield_splinename", kWidth / 2, 20, ""},
        // Under the band, which they hide none of.
        {"splineinfotextfield", 10, 550 + 2, ""},
        {"actioninfotextfield", 10, 550 + 2 + r, ""},
        {"debugtextfield", 10, 550 + 2 + 2 * r, ""},
        // In the column at the right, under the splines list.
        {"listbox_test", kWidth - 150, splinesListBottom + r, ""},
        {"listbox_splines", kWidth - 150, 10 + 13 * r, ""},
    };
    const auto& children = editor->children();
    ASSERT_EQ(children.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const demogui::GUIWidget& child = *children[i];
        EXPECT_EQ(child.name(), rows[i].name);
        EXPECT_EQ(child.x(), rows[i].x) << rows[i].name;
        EXPECT_EQ(child.y(), 100 + rows[i].y) << rows[i].name;
        if (const auto* button = dynamic_cast<const demogui::GUIButton*>(&child)) {
            EXPECT_EQ(button->label(), rows[i].label);
            EXPECT_EQ(button->width(), 115);
        }
    }

    EXPECT_EQ(widget<demogui::GUIRadioButton>("radiobutton_splinetype").selectedValue(), 1);
    EXPECT_EQ(widget<demogui::GUIRadioButton>("radiobutton_editmode").selectedValue(), 1);
    const std::pair<const char*, float> sliders[] = {{"slider_stiffness", 0.5f},
                                                     {"slider_tension", 0.0f},
                                                     {"slider_bias", 0.0f},
                                                     {"slider_valuezoom", 1.0f},
                                                     {"slider_timezoom", 8.0f}};
    for (const auto& [name, value] : sliders) EXPECT_EQ(widget<demogui::GUISlider>(name).getValue(), value) << name;
    for (const char* name :
         {"checkbox_showcontrolpoints", "checkbox_showruler", "checkbox_showtimemarkers", "checkbox_clamptounity"}) {
        EXPECT_TRUE(widget<demogui::GUICheckbox>(name).isChecked()) << name;
    }
    EXPECT_FALSE(widget<demogui::GUIButton>("button_setcontrolpoint").isEnabled());
    EXPECT_EQ(widget<demogui::GUITextField>("textfield_splinename").getText(), "testispline");
    EXPECT_EQ(editor->spline().name(), "testispline");
    EXPECT_EQ(SplineRegistry::instance().find("testispline"), &editor->spline());

    // The registry never keeps a spline whose window is gone.
    GUIManager::resetForTests();
    EXPECT_EQ(SplineRegistry::instance().find("testispline"), nullptr);
}

TEST_F(EditorTest, AddModePlacesPointsWhereClickedAndRefusesNegativeTimes) {
    clickAt(800, 375);
    EXPECT_EQ(editor->spline().points(), (std::vector<ControlPoint>{{6400, 0.5f, false, -1}}));
    EXPECT_EQ(message(), "added point time 6400 value 0.5");

    frame(rightDragBy(800, 375, 100));  // the view follows the pointer one to one
    EXPECT_EQ(editor->scrollOffset(), 100);
    log.clear();
    clickAt(50, 550);  // (50 - 100) × 8 ms: before time 0
    EXPECT_EQ(editor->spline().pointCount(), 1);
    EXPECT_EQ(message(), "cannot place points with negative time");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"GUI error: cannot place points with negative time"}));

    clickAt(70, 700);  // below the window: not the editor's
    clickAt(50, 340);  // over a button of the left column: not the editing area
    EXPECT_EQ(editor->spline().pointCount(), 1);
}

TEST_F(EditorTest, EditModePicksWithinThirtyPixelsAndDragsThePointItHolds) {
    addPoints({{6400, 0.5f}, {7200, 0.5f}});  // at x 800 and 900, y 375
    editMode(2);
    frame(pressAt(840, 375));  // 40 pixels from either: nothing picked
    EXPECT_EQ(editor->selectedPoint(), -1);
    frame(pressAt(812, 380));  // 13 pixels away: picked, and held in the same frame
    EXPECT_EQ(editor->selectedPoint(), 0);
    EXPECT_EQ(editor->spline().point(0).time, 6496);
    EXPECT_FLOAT_EQ(editor->spline().point(0).value, 280.0f / 550.0f);

    // Dragged past its neighbour, the held point stays the one that moves.
    frame(dragTo(812, 1000, 375));
    frame(dragTo(1000, 1050, 430));
    EXPECT_EQ(times(), (std::vector<int>{7200, 8400}));
    EXPECT_EQ(editor->selectedPoint(), 1);
    EXPECT_FLOAT_EQ(editor->spline().point(0).value, 0.5f);
    EXPECT_FLOAT_EQ(editor->spline().point(1).value, 330.0f / 550.0f);

    // Dragged left of time 0, it is pinned there.
    frame(rightDragBy(700, 375, 200));
    frame(dragTo(1050, 50, 550));
    EXPECT_EQ(editor->spline().point(0).time, 0);
    EXPECT_EQ(editor->spline().point(1).time, 7200);

    editMode(1);  // leaving edit mode drops the selection
    EXPECT_EQ(editor->selectedPoint(), -1);
}

TEST_F(EditorTest, TimelineModeMovesTheWholeSplineButNeverBeforeTimeZero) {
    addPoints({{6400, 0.5f}, {7200, 0.25f}});
    editMode(3);
    frame(dragTo(800, 820, 375));
    EXPECT_EQ(times(), (std::vector<int>{6900, 7700}));
    frame(dragTo(820, 420, 375));
    EXPECT_EQ(times(), (std::vector<int>{0, 800}));
}

TEST_F(EditorTest, KeysCycleTheEditModeAndToggleThePointsAndTheWheelZooms) {
    for (int mode : {2, 3, 1}) {
        frame(keyAt(800, 375, 'A'));
        EXPECT_EQ(editor->editMode(), mode);
    }
    frame(keyAt(800, 375, 'S'));
    EXPECT_FALSE(widget<demogui::GUICheckbox>("checkbox_showcontrolpoints").isChecked());

    frame(wheelAt(800, 375, 2.0f));
    EXPECT_FLOAT_EQ(editor->timeScale(), 11.0f);
    EXPECT_EQ(widget<demogui::GUITextField>("debugtextfield").getText(), "starttime = 2");
    frame(wheelAt(800, 375, 200.0f));
    EXPECT_FLOAT_EQ(editor->timeScale(), 100.0f);

    // While the name field is edited the keys are its own.
    const demogui::GUITextField& name = widget<demogui::GUITextField>("textfield_splinename");
    frame(pressAt(name.x() + 10, name.y() + 5));  // nearest the boundary after the 't'
    EXPECT_TRUE(frame(keyAt(800, 375, 'A')));
    EXPECT_EQ(editor->editMode(), 1);
    EXPECT_EQ(editor->spline().name(), "taestispline");  // typing renames the spline at once
}

TEST_F(EditorTest, EachFrameReadsTheWidgetsIntoTheSplineAndTheButtonStates) {
    EXPECT_FALSE(widget<demogui::GUIButton>("button_savespline").isEnabled());
    EXPECT_FALSE(widget<demogui::GUIButton>("button_deletespline").isEnabled());
    addPoints({{0, 0.0f}, {12800, 1.0f}});
    frame(at(800, 375));
    EXPECT_TRUE(widget<demogui::GUIButton>("button_savespline").isEnabled());
    EXPECT_TRUE(widget<demogui::GUIButton>("button_savesplineas").isEnabled());
    EXPECT_TRUE(widget<demogui::GUIButton>("button_deletespline").isEnabled());
    EXPECT_EQ(widget<demogui::GUITextField>("splineinfotextfield").getText(),
              "time : 6400 value = 0.5 scrollingoffset = 0");

    struct Case {
        int type;
        bool stiffness, tension, bias;
    } cases[] = {{0, false, false, false}, {4, true, false, false}, {5, false, true, true}};
    for (const Case& c : cases) {
        widget<demogui::GUIRadioButton>("radiobutton_splinetype").setSelected(c.type);
        frame(at(800, 375));
        EXPECT_EQ(editor->spline().type(), c.type);
        EXPECT_EQ(widget<demogui::GUISlider>("slider_stiffness").isEnabled(), c.stiffness);
        EXPECT_EQ(widget<demogui::GUISlider>("slider_tension").isEnabled(), c.tension);
        EXPECT_EQ(widget<demogui::GUISlider>("slider_bias").isEnabled(), c.bias);
    }
    widget<demogui::GUISlider>("slider_bias").setValue(-2.0f);
    widget<demogui::GUICheckbox>("checkbox_clamptounity").setChecked(false);
    frame(at(800, 375));
    EXPECT_EQ(editor->spline().bias(), -2.0f);
    EXPECT_EQ(editor->spline().minValue(), -100.0f);
    EXPECT_EQ(editor->spline().maxValue(), 100.0f);
}

TEST_F(EditorTest, DeletingSelectsTheNearestRemainingPointOrKeepsTheIndex) {
    struct Case {
        const char* what;
        std::vector<int> xs;  // points at these x, all at y 375
        int selectX;
        std::vector<int> timesAfter;
        int selectedAfter;
    } cases[] = {
        {"a close neighbour takes the selection", {800, 820, 1000}, 820, {6400, 8000}, 0},
        {"none close: the index now names the next point", {800, 1000, 1100}, 800, {8000, 8800}, 0},
        {"none close after the last point: cleared", {800, 1000, 1100}, 1100, {6400, 8000}, -1},
        {"the only point: cleared", {800}, 800, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (editor->spline().pointCount() > 0) editor->spline().removePoint(0);
        for (int x : c.xs) editor->spline().addPoint((x - editor->scrollOffset()) * 8, 0.5f);
        editMode(2);
        frame(pressAt(c.selectX, 375));
        frame(releaseAt(c.selectX, 375));
        ASSERT_TRUE(widget<demogui::GUIButton>("button_deletecontrolpoint").isEnabled());
        click("button_deletecontrolpoint");
        EXPECT_EQ(times(), c.timesAfter);
        EXPECT_EQ(editor->selectedPoint(), c.selectedAfter);
    }
}

TEST_F(EditorTest, TheDeleteKeyDeletesTooButNotWhileTheNameIsEdited) {
    addPoints({{6400, 0.5f}, {8000, 0.5f}});
    editMode(2);
    frame(pressAt(800, 375));
    frame(releaseAt(800, 375));
    const demogui::GUITextField& name = widget<demogui::GUITextField>("textfield_splinename");
    frame(pressAt(name.x() + 5, name.y() + 5));
    hitDeleteKey(keyAt(800, 375, kDeleteKey));
    EXPECT_EQ(editor->spline().pointCount(), 2);

    frame(keyAt(800, 375, 13));  // Return ends the editing
    hitDeleteKey(keyAt(800, 375, kDeleteKey));
    EXPECT_EQ(times(), (std::vector<int>{8000}));
}

TEST_F(EditorTest, ADisabledDeleteButtonWithoutASelectionDoesNothing) {
    addPoints({{6400, 0.5f}});
    for (int mode : {1, 2}) {
        editMode(mode);
        EXPECT_FALSE(widget<demogui::GUIButton>("button_deletecontrolpoint").isEnabled());
        click("button_deletecontrolpoint");
        EXPECT_EQ(editor->spline().pointCount(), 1);
    }
}

TEST_F(EditorTest, SplitAndUnsplitKeepTheSelectionOnItsPoint) {
    addPoints({{6400, 0.5f}, {7200, 0.5f}, {8000, 0.5f}});
    editMode(2);
    frame(pressAt(900, 375));
    frame(releaseAt(900, 375));
    click("button_splitpoint");
    ASSERT_EQ(editor->spline().pointCount(), 4);
    EXPECT_FALSE(widget<demogui::GUIButton>("button_splitpoint").isEnabled());
    EXPECT_TRUE(widget<demogui::GUIButton>("button_unsplitpoint").isEnabled());
    click("button_splitpoint");  // a split point is not split again
    EXPECT_EQ(editor->spline().pointCount(), 4);

    frame(pressAt(900, 375));  // the original, now second of the pair
    frame(releaseAt(900, 375));
    ASSERT_EQ(editor->selectedPoint(), 2);
    click("button_unsplitpoint");
    EXPECT_EQ(times(), (std::vector<int>{6400, 7200, 8000}));
    EXPECT_EQ(editor->selectedPoint(), 1);
    EXPECT_FALSE(editor->spline().point(1).split);
    EXPECT_FLOAT_EQ(editor->spline().point(1).value, 0.5f);
}

// A keyed spline's selected point changes how it goes on to the next, a click at a time; the
// button says how, and other types have no such choice.
TEST_F(EditorTest, TheSelectedPointOfAKeyedSplineCyclesItsInterpolation) {
    addPoints({{6400, 0.5f}, {7200, 1.0f}});  // the first at x 800, y 375
    editMode(2);
    clickAt(800, 375);
    ASSERT_EQ(editor->selectedPoint(), 0);
    const auto& button = widget<demogui::GUIButton>("button_pointinterpolation");
    EXPECT_FALSE(button.isEnabled()) << "a linear spline has no per-point choice";
    click("button_pointinterpolation");
    EXPECT_EQ(editor->spline().point(0).interpolation, demomath::KeyInterpolation::linear);

    widget<demogui::GUIRadioButton>("radiobutton_splinetype").setSelected(demomath::kKeyed);
    frame(at(-100, -100));
    EXPECT_TRUE(button.isEnabled());
    const struct {
        demomath::KeyInterpolation interpolation;
        const char* label;
    } cycle[] = {
        {demomath::KeyInterpolation::smooth, "to next: smooth"},
        {demomath::KeyInterpolation::ramp, "to next: ramp"},
        {demomath::KeyInterpolation::step, "to next: step"},
        {demomath::KeyInterpolation::linear, "to next: linear"},
    };
    for (const auto& c : cycle) {
        click("button_pointinterpolation");
        EXPECT_EQ(editor->spline().point(0).interpolation, c.interpolation);
        EXPECT_EQ(button.label(), c.label);
    }
    click("button_pointinterpolation");
    click("button_pointinterpolation");  // ramp: half way is a quarter of the way up
    EXPECT_NEAR(editor->spline().valueAt(6800), 0.625f, 1e-6);
    EXPECT_EQ(editor->spline().point(1).interpolation, demomath::KeyInterpolation::linear) << "only the chosen point";
}

TEST_F(EditorTest, GoToStartPutsTheStartRightOfTheControlPanelAtTheScaleOfEight) {
    addPoints({{6400, 0.5f}, {16000, 0.5f}});
    for (float notches : {2.0f, -20.0f, 200.0f}) {  // time scales 11, 1 and 100
        frame(wheelAt(800, 375, notches));
        click("button_gotosplinestart");
        EXPECT_FLOAT_EQ(widget<demogui::GUISlider>("slider_timezoom").getValue(), 8.0f);
        frame(at(800, 375));
        EXPECT_EQ(editor->axes().timeToX(6400), editor->panelRight()) << notches;
    }
    // No widget of the panel reaches over that line.
    for (const auto& child : editor->children()) {
        if (child->x() == editor->x() + 10 && child->y() < editor->y() + editor->height() - 50) {
            EXPECT_LT(child->x() + child->width(), editor->panelRight()) << child->name();
        }
    }
    frame(wheelAt(800, 375, 2.0f));
    click("button_gotosplineend");
    EXPECT_EQ(editor->scrollOffset(), -1375);  // trunc((5000 - 16000) / 8)
}

TEST_F(EditorTest, TheLinkDialogMovesTheSplineOntoAnEffectOrSaysItCannotFindIt) {
    demo->addTimelineEntry("velmora", 12000, 30000, 0);
    demo->addTimelineEntry("unplaced", -1, 100, 0);
    addPoints({{1000, 0.5f}, {3000, 0.25f}});

    struct Case {
        std::string effect;
        std::vector<int> timesAfter;
        std::string message;
    } cases[] = {
        {"nothing", {1000, 3000}, "could not find effect nothing"},
        {"unplaced", {1000, 3000}, "could not find effect unplaced"},
        {"velmora", {12000, 14000}, "spline time set to effect velmora"},
    };
    for (const Case& c : cases) {
        click("button_movetoeffect");
        ASSERT_NE(GUIManager::instance().getActiveDialog(), nullptr);
        EXPECT_EQ(GUIManager::instance().getActiveDialog()->message(), "effect name");
        answerDialog(c.effect);
        EXPECT_EQ(times(), c.timesAfter);
        EXPECT_EQ(message(), c.message);
    }
    EXPECT_EQ(editor->scrollOffset(), -1500 + editor->panelRight());  // the start beside the panel
    const std::vector<std::string> lines = log.messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GUI error: could not find effect nothing"), lines.end());
}

TEST_F(EditorTest, ANewNameEmptiesTheSplineAndARefusedOneChangesNothing) {
    addPoints({{1000, 0.5f}});
    click("button_newspline");
    EXPECT_EQ(GUIManager::instance().getActiveDialog()->message(), "splinename");
    answerDialog("../wave");
    EXPECT_EQ(message(), "refusing spline name ../wave");
    EXPECT_EQ(editor->spline().pointCount(), 1);
    EXPECT_EQ(editor->spline().name(), "testispline");

    click("button_newspline");
    answerDialog("wave");
    frame(at(800, 375));
    EXPECT_EQ(editor->spline().pointCount(), 0);
    EXPECT_EQ(editor->spline().name(), "wave");
    EXPECT_EQ(widget<demogui::GUITextField>("textfield_splinename").getText(), "wave");
    EXPECT_EQ(SplineRegistry::instance().find("testispline"), &editor->spline());

    // The teststuff dialog opens and its answer changes nothing.
    addPoints({{1000, 0.5f}});
    click("button_teststuff");
    EXPECT_EQ(GUIManager::instance().getActiveDialog()->message(), "replace this text");
    answerDialog("whatever");
    EXPECT_EQ(editor->spline().pointCount(), 1);
    click("button_deletespline");
    EXPECT_EQ(editor->spline().pointCount(), 0);
}

// Saving and reloading, in the test's own folder.
class EditorFileTest : public EditorTest {
protected:
    static std::string file(const std::string& name) {
        std::ifstream in("data/splines/" + name + ".txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeFile(const std::string& name, const std::string& text) {
        fs::create_directories("data/splines");
        std::ofstream("data/splines/" + name + ".txt", std::ios::binary) << text;
    }
};

TEST_F(EditorFileTest, SaveWritesTheFileAndReloadReplacesThePointsInsteadOfAddingToThem) {
    addPoints({{6400, 0.5f}, {7200, 0.25f}});
    click("button_savespline");  // data/splines/ does not exist yet
    const std::string saved =
        "name = testispline\npoints = 2\ntype = 1\nstiffness = 0.5\ntension = 0\nbias = 0\n"
        "controlpoint 0 = 6400 0.5 false -1\ncontrolpoint 1 = 7200 0.25 false -1\n";
    EXPECT_EQ(file("testispline"), saved);

    clickAt(1000, 375);  // a third point, not saved
    for (int reload = 0; reload < 2; ++reload) {
        click("button_loadspline");
        EXPECT_EQ(times(), (std::vector<int>{6400, 7200}));
    }
    EXPECT_EQ(message(), "reloaded data/splines/testispline.txt with 2 points");
    click("button_savespline");
    EXPECT_EQ(file("testispline"), saved);

    // Type and parameters come from the file too.
    writeFile("testispline",
              "name = other\ntype = 4\nstiffness = 1.5\ntension = 0.25\nbias = -2\n"
              "controlpoint 0 = 100 0.5 false -1\n");
    click("button_loadspline");
    frame(at(800, 375));
    EXPECT_EQ(widget<demogui::GUIRadioButton>("radiobutton_splinetype").selectedValue(), 4);
    EXPECT_EQ(editor->spline().type(), 4);
    EXPECT_FLOAT_EQ(editor->spline().stiffness(), 1.5f);
    EXPECT_FLOAT_EQ(editor->spline().tension(), 0.25f);
    EXPECT_FLOAT_EQ(editor->spline().bias(), -2.0f);
    EXPECT_EQ(editor->spline().name(), "testispline");  // the name is the field's
    EXPECT_EQ(SplineRegistry::instance().find("testispline"), &editor->spline());
}

TEST_F(EditorFileTest, ReloadReadsTheFileOfTheCurrentName) {
    writeFile("testispline", "controlpoint 0 = 100 0.5 false -1\n");
    writeFile("wave", "controlpoint 0 = 300 0.5 false -1\ncontrolpoint 1 = 400 0.5 false -1\n");
    widget<demogui::GUITextField>("textfield_splinename").setText("wave");
    frame(at(800, 375));
    click("button_loadspline");
    EXPECT_EQ(times(), (std::vector<int>{300, 400}));
}

TEST_F(EditorFileTest, BadFilesGiveOneMessageAndLeaveTheSplineUsable) {
    std::string many;
    for (int i = 2999; i >= 0; --i)
        many += "controlpoint " + std::to_string(i) + " = " + std::to_string(i * 10) + " 0.5 false -1\n";
    struct Case {
        const char* what;
        const char* file;  // null: no file at all
        std::string contents;
        std::vector<int> firstTimes;  // of the spline afterwards
        int count;
        std::string message;
    } cases[] = {
        {"no file", nullptr, "", {6400}, 1, "there is no spline file data/splines/testispline.txt"},
        {"garbage",
         "testispline",
         "\x01\xff garbage\n= = =\ncontrolpoint\n",
         {0},
         1,
         "reloaded data/splines/testispline.txt with 1 points"},
        {"no points",
         "testispline",
         "name = x\ntype = 3\nnonsense\n",
         {6400},
         1,
         "no control points in data/splines/testispline.txt, the spline is left as it was"},
        {"out of order",
         "testispline",
         "controlpoint 0 = 900 0 false -1\ncontrolpoint 1 = 100 1 false -1\n",
         {100, 900},
         2,
         "reloaded data/splines/testispline.txt with 2 points"},
        {"thousands, backwards",
         "testispline",
         many,
         {0, 10},
         3000,
         "reloaded data/splines/testispline.txt with 3000 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("data");
        if (c.file != nullptr) writeFile(c.file, c.contents);
        while (editor->spline().pointCount() > 0) editor->spline().removePoint(0);
        addPoints({{6400, 0.5f}});
        log.clear();
        click("button_loadspline");
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(log.messages().size(), 1u);
        ASSERT_EQ(editor->spline().pointCount(), c.count);
        const std::vector<int> all = times();
        EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + c.firstTimes.size()), c.firstTimes);
        frame(at(800, 375));  // still drawn from and edited as before
        clickAt(1100, 400);
        EXPECT_EQ(editor->spline().pointCount(), c.count + 1);
    }
}

TEST_F(EditorFileTest, ANameThatCannotBeAFileIsRefusedInTheMessageLine) {
    addPoints({{6400, 0.5f}});
    const struct {
        std::string name, message;
    } cases[] = {
        {"../../escape", "refusing spline name ../../escape"},
        {"back\\slash", "refusing spline name back\\slash"},
        {"", "refusing an empty spline name"},
        {"   ", "refusing an empty spline name"},
    };
    for (const auto& c : cases) {
        widget<demogui::GUITextField>("textfield_splinename").setText(c.name);
        frame(at(800, 375));
        EXPECT_EQ(editor->spline().name(), c.name);
        for (const char* button : {"button_savespline", "button_loadspline"}) {
            log.clear();
            click(button);
            EXPECT_EQ(message(), c.message) << button;
            EXPECT_EQ(log.messages(), (std::vector<std::string>{"GUI error: " + c.message})) << button;
        }
    }
    EXPECT_FALSE(fs::exists("escape.txt"));
    EXPECT_FALSE(fs::exists("data/splines"));
    EXPECT_EQ(editor->spline().pointCount(), 1);

    // "new spline" with the name emptied is refused the same way and leaves the spline alone.
    click("button_newspline");
    answerDialog("");
    EXPECT_EQ(message(), "refusing an empty spline name");
    EXPECT_EQ(editor->spline().pointCount(), 1);

    // A folder where the file should go: the save fails and says so.
    widget<demogui::GUITextField>("textfield_splinename").setText("blocked");
    frame(at(800, 375));
    fs::create_directories("data/splines/blocked.txt");
    click("button_savespline");
    EXPECT_EQ(message(), "could not save spline to data/splines/blocked.txt");
}

TEST_F(EditorFileTest, SaveNamesTheFileItWroteAndGreyedOutButtonsChangeNothing) {
    addPoints({{6400, 0.5f}, {7200, 0.25f}});
    log.clear();
    click("button_savespline");
    EXPECT_EQ(message(), "saved spline to data/splines/testispline.txt");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"saved spline to data/splines/testispline.txt"}));
    const std::string saved = file("testispline");
    ASSERT_NE(saved.find("controlpoint 1"), std::string::npos);

    // Emptied by "delete spline", and by "new spline": "save spline" is grey and writes nothing,
    // also when clicked in the very frame after the change.
    click("button_deletespline");
    click("button_savespline");
    click("button_deletespline");
    EXPECT_EQ(file("testispline"), saved);
    click("button_newspline");
    answerDialog("wave");
    click("button_savespline");
    click("button_savesplineas");
    EXPECT_FALSE(fs::exists("data/splines/wave.txt"));
    EXPECT_EQ(file("testispline"), saved);
    EXPECT_FALSE(widget<demogui::GUIButton>("button_savespline").isEnabled());
}

TEST_F(EditorFileTest, OnlyUnsavedChangesLeaveARecoveryFileAndItIsAWholeSplineFile) {
    EXPECT_FALSE(editor->hasUnsavedChanges()) << "a fresh editor";
    EXPECT_FALSE(editor->writeRecoveryFile());
    clickAt(800, 375);
    EXPECT_TRUE(editor->hasUnsavedChanges());
    click("button_savespline");
    EXPECT_FALSE(editor->hasUnsavedChanges());

    // Renamed after the save: still saved. A new type is a change; going back undoes it.
    widget<demogui::GUITextField>("textfield_splinename").setText("renamed");
    frame(at(800, 375));
    EXPECT_FALSE(editor->hasUnsavedChanges());
    widget<demogui::GUIRadioButton>("radiobutton_splinetype").setSelected(3);
    frame(at(800, 375));
    EXPECT_TRUE(editor->hasUnsavedChanges());
    widget<demogui::GUIRadioButton>("radiobutton_splinetype").setSelected(1);
    frame(at(800, 375));
    EXPECT_FALSE(editor->hasUnsavedChanges());

    clickAt(900, 400);
    log.clear();
    demogui::writeRecoveryFiles();
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"unsaved spline changes written to data/splines/renamed.unsaved.txt"}));
    std::vector<std::string> lines;
    ASSERT_TRUE(democore::readLines("data/splines/renamed.unsaved.txt", lines, false));
    EXPECT_EQ(lines, demomath::splineFileLines(editor->spline()));
    EXPECT_FALSE(fs::exists("data/splines/renamed.txt")) << "only the recovery file is written";

    // A name that cannot be a file keeps the changes under the registered name.
    widget<demogui::GUITextField>("textfield_splinename").setText("a/b");
    frame(at(800, 375));
    const auto recovery = editor->writeRecoveryFile();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->path, "data/splines/testispline.unsaved.txt");
    EXPECT_TRUE(recovery->written);

    // Reloaded from its file: nothing unsaved again.
    widget<demogui::GUITextField>("textfield_splinename").setText("testispline");
    frame(at(800, 375));
    click("button_loadspline");
    EXPECT_FALSE(editor->hasUnsavedChanges());
    log.clear();
    demogui::writeRecoveryFiles();
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace

namespace {

// The splines list: the spline being edited, those the script's parameters follow (with the
// parameter named) and those stored, each once; a row chosen loads that spline, but never over
// unsaved changes.
class EditorChoiceTest : public EditorFileTest {
protected:
    void TearDown() override {
        democore::Params::instance().reset();
        demomath::SplineDrafts::instance().clear();
        EditorFileTest::TearDown();
    }
    demogui::GUIListBox& list() { return widget<demogui::GUIListBox>("listbox_splines"); }
    std::vector<std::string> rows() {
        std::vector<std::string> texts;
        for (const demogui::GUIItem& item : list().items()) texts.push_back(item.text);
        return texts;
    }
    // As a reload of the script does: the list is made again.
    void scriptReloaded() {
        ++democore::LoadedScript::latest().generation;
        frame(at(800, 375));
    }
    void choose(int row) {
        list().setSelected(row);
        frame(at(800, 375));
    }
};

}  // namespace

TEST_F(EditorChoiceTest, TheListOffersBoundAndStoredSplinesAndChoosingOneLoadsIt) {
    democore::Params& params = democore::Params::instance();
    params.addFloat("velmora", "handalpha", 0.0f);
    params.bind({"velmora", "float", "handalpha"}, 0, {"spline", "handalpha"});
    params.addVector3("velmora", "handpos", Vector3());
    params.bind({"velmora", "vector3", "handpos"}, 1, {"spline", "handrise"});
    writeFile("handalpha", "controlpoint 0 = 100 0.5 false -1\ncontrolpoint 1 = 900 0.4 false -1\n");
    writeFile("wave", "controlpoint 0 = 300 0.5 false -1\n");
    writeFile("wave.unsaved", "controlpoint 0 = 300 0.9 false -1\n");
    scriptReloaded();
    EXPECT_EQ(rows(), (std::vector<std::string>{"testispline", "handalpha  velmora.handalpha",
                                                "handrise  velmora.handpos.y", "wave"}));

    choose(1);
    EXPECT_EQ(editor->spline().name(), "handalpha");
    EXPECT_EQ(widget<demogui::GUITextField>("textfield_splinename").getText(), "handalpha");
    EXPECT_EQ(times(), (std::vector<int>{100, 900}));
    EXPECT_EQ(message(), "reloaded data/splines/handalpha.txt with 2 points");
    EXPECT_EQ(rows().front(), "handalpha  velmora.handalpha");  // the one edited comes first

    // A point added and not saved: choosing another is refused, nothing is lost.
    clickAt(900, 375);  // left of the splines list, grown leftwards for its long names
    ASSERT_EQ(times().size(), 3u);
    choose(3);
    EXPECT_EQ(editor->spline().name(), "handalpha");
    EXPECT_EQ(times().size(), 3u);
    EXPECT_EQ(message(), "save or reload handalpha before editing wave");
    click("button_savespline");
    EXPECT_NE(file("handalpha").find("points = 3"), std::string::npos);
    choose(3);
    EXPECT_EQ(editor->spline().name(), "wave");
    EXPECT_EQ(times(), (std::vector<int>{300}));

    // A spline the script binds but nobody has drawn: an empty one of that name, to draw.
    const std::vector<std::string> listed = rows();
    const auto handrise = std::find(listed.begin(), listed.end(), "handrise  velmora.handpos.y");
    ASSERT_NE(handrise, listed.end());
    choose(static_cast<int>(handrise - listed.begin()));
    EXPECT_EQ(editor->spline().name(), "handrise");
    EXPECT_EQ(editor->spline().pointCount(), 0);
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_EQ(message(), "no file for handrise yet: add points and save");
}

// A spline beyond 0 to 1 (the glow's 1.12 to 1.26) is shown in its own values: the band fits
// them and the line labelled with a point's value stands where that point is drawn.
TEST_F(EditorChoiceTest, TheBandFitsTheSplinesOwnValuesAndItsLabelsMatchThem) {
    writeFile("textglow", "type = 1\ncontrolpoint 0 = 100 1.12 false -1\ncontrolpoint 1 = 900 1.26 false -1\n");
    scriptReloaded();
    const std::vector<std::string> listed = rows();
    const auto row = std::find(listed.begin(), listed.end(), "textglow");
    ASSERT_NE(row, listed.end());
    choose(static_cast<int>(row - listed.begin()));
    ASSERT_EQ(editor->spline().name(), "textglow");
    EXPECT_NEAR(editor->valueRange().low, 1.106f, 1e-4);
    EXPECT_NEAR(editor->valueRange().high, 1.274f, 1e-4);
    const demogui::SplineEditorMapping a = editor->axes();
    for (const demomath::ControlPoint& point : editor->spline().points()) {
        const int y = a.valueToY(point.value);
        EXPECT_GT(y, editor->y());
        EXPECT_LT(y, editor->y() + editor->height());
        bool labelled = false;
        for (const demogui::ValueLine& line : demogui::valueLines(editor->valueRange())) {
            if (std::fabs(std::stof(line.label) - point.value) < 1e-4f) {
                labelled = true;
                EXPECT_NEAR(a.valueToY(line.value), y, 1) << line.label;
            }
        }
        EXPECT_TRUE(labelled) << point.value;
    }
    // A click in the band ("add points" mode) adds a point of the value the band shows there.
    clickAt(1000, a.valueToY(1.2f));
    bool found = false;
    for (const demomath::ControlPoint& point : editor->spline().points())
        found = found || std::fabs(point.value - 1.2f) < 0.002f;
    EXPECT_TRUE(found);
}

// A spline the production follows, saved from the editor: the parameter takes the new curve at its
// next read, without a reload.
TEST_F(EditorChoiceTest, SavingAFollowedSplineChangesTheParameterAtOnce) {
    democore::Params& params = democore::Params::instance();
    params.setTimedValueSource(demomath::splineValueSource());
    params.addFloat("velmora", "handalpha", 0.0f);
    params.bind({"velmora", "float", "handalpha"}, 0, {"spline", "handalpha"});
    writeFile("handalpha", "controlpoint 0 = 100 0.5 false -1\ncontrolpoint 1 = 900 0.5 false -1\n");
    democore::DemoSystem::instance().clock().setTime(500);
    EXPECT_FLOAT_EQ(params.getFloat("velmora", "handalpha"), 0.5f);

    scriptReloaded();
    choose(1);
    ASSERT_EQ(editor->spline().name(), "handalpha");
    click("button_deletespline");
    addPoints({{100, 0.25f}, {900, 0.25f}});
    EXPECT_FLOAT_EQ(params.getFloat("velmora", "handalpha"), 0.5f) << "not saved yet";
    click("button_savespline");
    EXPECT_NEAR(params.getFloat("velmora", "handalpha"), 0.25f, 0.002f);
    democore::DemoSystem::instance().clock().setTime(0);
}

// Keys set in the parameter view and not saved: choosing their spline shows them as the editor's
// unsaved changes, and saving there writes them and leaves no draft behind.
TEST_F(EditorChoiceTest, KeysFromTheParameterViewAreTheChosenSplinesUnsavedChanges) {
    democore::Params& params = democore::Params::instance();
    params.setTimedValueSource(demomath::splineValueSource());
    params.addFloat("velmora", "handalpha", 0.0f);
    params.bind({"velmora", "float", "handalpha"}, 0, {"spline", "handalpha"});
    writeFile("handalpha", "controlpoint 0 = 100 0.5 false -1\ncontrolpoint 1 = 900 0.5 false -1\n");
    demomath::setKey(demomath::SplineDrafts::instance().open("handalpha"), 500, 0.75f);

    scriptReloaded();
    choose(1);
    ASSERT_EQ(editor->spline().name(), "handalpha");
    EXPECT_EQ(times(), (std::vector<int>{100, 500, 900}));
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_EQ(message(), "handalpha has keys from the parameter view, not saved yet");
    click("button_savespline");
    EXPECT_NE(file("handalpha").find("controlpoint 1 = 500 0.75 false -1"), std::string::npos) << file("handalpha");
    EXPECT_FALSE(demomath::SplineDrafts::instance().contains("handalpha"));
}

namespace {

// Ctrl (and Shift) held and a letter hit, over an empty part of the screen.
demogui::InputSnapshot ctrlKey(char letter, bool shift = false) {
    demogui::InputSnapshot s = keyAt(-100, -100, letter);
    s.keysDown.set(kCtrl);
    if (shift) s.keysDown.set(16);
    return s;
}

}  // namespace

// Every change in the editor is one step of the GUI's history: undone back to the saved state
// nothing is unsaved, redone with Ctrl+Shift+Z or Ctrl+Y, and a reload from disk is not crossed.
TEST_F(EditorFileTest, ChangesAreUndoneToTheSavedStateRedoneAndAReloadIsNotCrossed) {
    demogui::EditHistory::instance().clear();
    // Left of the column of controls at the band's right edge.
    for (int x : {900, 1000, 1100}) clickAt(x, 375);
    ASSERT_EQ(times(), (std::vector<int>{7200, 8000, 8800}));
    frame(ctrlKey('Z'));
    frame(ctrlKey('Z'));
    EXPECT_EQ(times(), (std::vector<int>{7200}));
    EXPECT_EQ(message(), "undone: a point added to spline testispline");
    EXPECT_TRUE(editor->hasUnsavedChanges());
    frame(ctrlKey('Z'));
    EXPECT_TRUE(times().empty());
    EXPECT_FALSE(editor->hasUnsavedChanges()) << "back where it started";
    frame(ctrlKey('Z', true));
    frame(ctrlKey('Y'));
    EXPECT_EQ(times(), (std::vector<int>{7200, 8000}));
    EXPECT_EQ(message(), "redone: a point added to spline testispline");

    // The type, with its radio button.
    auto& type = widget<demogui::GUIRadioButton>("radiobutton_splinetype");
    type.setSelected(demomath::kCubic);
    frame(at(-100, -100));
    ASSERT_EQ(editor->spline().type(), demomath::kCubic);
    frame(ctrlKey('Z'));
    EXPECT_EQ(editor->spline().type(), demomath::kLinear);
    EXPECT_EQ(type.selectedValue(), demomath::kLinear);
    EXPECT_EQ(message(), "undone: the shape of spline testispline");

    click("button_savespline");
    click("button_loadspline");
    frame(ctrlKey('Z'));
    EXPECT_EQ(message(), "nothing to undo: the reload of data/splines/testispline.txt is not undone");
    EXPECT_EQ(times(), (std::vector<int>{7200, 8000}));
}
