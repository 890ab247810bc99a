// The parameter view's window fed with input snapshots: what it shows of the store, edits
// applied to the live parameters at once, sliders that widen when dragged past an end, and
// "save" writing the changed values into the script, also after reloads.
#include <gtest/gtest.h>

#include "core/demo_system.h"
#include "core/inert_production.h"
#include "core/sync_registry.h"
#include "gfx/texture_manager.h"
#include "gui/edit_history.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_fixture.h"
#include "gui/gui_manager.h"
#include "gui/gui_slider.h"
#include "gui/gui_text_field.h"
#include "gui/parameter_window.h"
#include "params/params.h"
#include "script/loaded_script.h"
#include "script/parameter_edits.h"
#include "script/parameter_lines.h"
#include "script/script_loader.h"
#include "splines/spline_drafts.h"
#include "splines/spline_values.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using namespace guitest;
using democore::ParamKey;
using democore::Params;
using demogui::GUISlider;
using demogui::ParameterWindow;
using demogui::setInput;

namespace {

// Two namespaces. In alpha there is one parameter of each kind, and its rows are listed with title
// before visible even though the file has them the other way round. Beta holds nine floats, a to
// i, valued 1 to 9. That is more than the seven rows the window has room for, so it has to be
// paged.
const char* const kScript =
    "; tuning\n"
    "namespace alpha\n"
    "{\n"
    "\tfloat glow = 0.5   ; the glow\n"
    "\tint count = 12\n"
    "\tvector3 pos = 1 -2 0\n"
    "\tcolor4 fog = 0.1 0.2 0.3 0.4\n"
    "\tbool visible = true\n"
    "\tstring title = hello world\n"
    "\tblendmode dst = gl_one\n"
    "}\n"
    "namespace beta\n"
    "{\n"
    "\tfloat a = 1\n"
    "\tfloat b = 2\n"
    "\tfloat c = 3\n"
    "\tfloat d = 4\n"
    "\tfloat e = 5\n"
    "\tfloat f = 6\n"
    "\tfloat g = 7\n"
    "\tfloat h = 8\n"
    "\tfloat i = 9\n"
    "}\n";

// Each test gets a scratch data/script.txt holding kScript, loaded into freshly reset stores, and
// a ParameterWindow driven directly by input snapshots.
class ParameterWindowTest : public GuiTest {
protected:
    // The stores are reset before the load so it fills empty ones, and the window is built only
    // after the load so its rows are made from the values just read.
    void SetUp() override {
        GuiTest::SetUp();
        resetStores();
        ScratchFolder::writeFile("data/script.txt", kScript);
        load();
        window.setRect(0, 0, 600, 180);  // room for seven rows
        window.build();
    }
    void TearDown() override {
        demogui::GUIManager::resetForTests();
        resetStores();
        GuiTest::TearDown();
    }
    // Runs at both ends of each test, so that state left by an earlier or failed test never
    // reaches the next one. The empty timed value source means no curve drives a parameter until a
    // test sets one itself.
    static void resetStores() {
        Params::instance().reset();
        democore::SyncRegistry::instance().clearAll();
        democore::TextureManager::instance().reset();
        democore::ParameterEdits::instance().clear();
        Params::instance().setTimedValueSource({});
        demomath::SplineDrafts::instance().clear();
        democore::DemoSystem::instance().reset();
    }
    // The loader's result is discarded; the tests check the stores instead. The reload test calls
    // this again after resetting only Params.
    static void load() {
        democore::InertProduction production;
        democore::ScriptLoader loader;
        (void)loader.load("data/script.txt", production);
    }
    // The snapshot goes to this window alone, not through the manager, so each call is one frame
    // of this window's input handling.
    void frame(const demogui::InputSnapshot& s) {
        setInput(s);
        window.handleInput();
    }
    // The pointer held down and moved to (x, y).
    static demogui::InputSnapshot dragTo(int x, int y) {
        demogui::InputSnapshot s = at(x, y);
        s.leftDown = true;
        return s;
    }
    // Sliders are named by row and component; for example, row 2 component 1 is "slider_row2_1",
    // the y of alpha.pos. A component a row does not use is found but has width 0, which is how
    // the tests tell which sliders exist.
    GUISlider* slider(int row, int component) {
        return window.findChild<GUISlider>("slider_row" + std::to_string(row) + "_" + std::to_string(component));
    }
    // A full click takes two snapshots, a press then a release, two pixels inside the button's
    // top-left corner.
    void click(const std::string& button) {
        const demogui::GUIWidget* b = window.findChild(button);
        ASSERT_NE(b, nullptr) << button;
        frame(pressAt(b->x() + 2, b->y() + 2));
        frame(releaseAt(b->x() + 2, b->y() + 2));
    }

    ScratchFolder folder;
    LogCapture log;
    ParameterWindow window;
    // A reference to the global store, so tests read live parameter values the same way the window
    // writes them.
    Params& params = Params::instance();
};

}  // namespace

TEST_F(ParameterWindowTest, ShowsTheFirstNamespaceWithAWidgetPerNumber) {
    EXPECT_EQ(window.shownNamespace(), "alpha");
    const std::vector<ParamKey> expected{{"alpha", "float", "glow"},     {"alpha", "int", "count"},
                                         {"alpha", "vector3", "pos"},    {"alpha", "color4", "fog"},
                                         {"alpha", "string", "title"},   {"alpha", "bool", "visible"},
                                         {"alpha", "blendmode", "dst"}};
    ASSERT_GE(window.rowCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(window.rowKey(i), expected[static_cast<std::size_t>(i)]) << i;

    // A range around each value: a float's reaches from 0 to twice it, an int's at least 5 each
    // way, a colour's from 0 to 1.
    EXPECT_FLOAT_EQ(slider(0, 0)->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider(0, 0)->minimum(), 0.0f);
    // Worked numbers: glow's 0.5 gives the range 0 to 1, and count's 12 gives 0 to 24, which is
    // already wider than 5 each way.
    EXPECT_FLOAT_EQ(slider(0, 0)->maximum(), 1.0f);
    EXPECT_FLOAT_EQ(slider(1, 0)->minimum(), 0.0f);
    EXPECT_FLOAT_EQ(slider(1, 0)->maximum(), 24.0f);
    EXPECT_FLOAT_EQ(slider(2, 1)->getValue(), -2.0f);
    EXPECT_EQ(slider(2, 3)->width(), 0) << "a vector has three sliders";
    EXPECT_GT(slider(3, 3)->width(), 0) << "a colour with alpha four";
    EXPECT_FLOAT_EQ(slider(3, 3)->maximum(), 1.0f);
    EXPECT_EQ(window.findChild<demogui::GUITextField>("textfield_row4")->getText(), "hello world");
    EXPECT_TRUE(window.findChild<demogui::GUICheckbox>("checkbox_row5")->isChecked());
    // The blend mode row has only a zero-width slider, since its value is shown and not edited.
    EXPECT_EQ(slider(6, 0)->width(), 0) << "a blend mode is only shown";
    EXPECT_TRUE(window.changed().empty());
}

TEST_F(ParameterWindowTest, MovingWidgetsChangesTheLiveParametersAtOnce) {
    GUISlider* glow = slider(0, 0);
    // The press sits three quarters of the slider's width-1 pixel span from its left end. The
    // integer division rounds down, hence the 0.01 tolerance around 0.75.
    frame(pressAt(glow->x() + (glow->width() - 1) * 3 / 4, glow->y() + 2));
    EXPECT_NEAR(params.getFloat("alpha", "glow"), 0.75f, 0.01f);
    GUISlider* count = slider(1, 0);
    // A quarter of the way along count's 0 to 24 range gives 6.
    frame(pressAt(count->x() + (count->width() - 1) / 4, count->y() + 2));
    EXPECT_EQ(params.getInt("alpha", "count"), 6);
    GUISlider* y = slider(2, 1);
    // Pressing the y slider's left end sets y to its minimum. For -2 the range runs from twice the
    // value, -4, up to 0, so pos becomes (1, -4, 0).
    frame(pressAt(y->x(), y->y() + 2));
    EXPECT_EQ(params.getVector3("alpha", "pos"), Vector3(1, -4, 0));
    const auto* box = window.findChild<demogui::GUICheckbox>("checkbox_row5");
    frame(pressAt(box->x() + 2, box->y() + 2));
    EXPECT_FALSE(params.getBool("alpha", "visible"));

    auto* field = window.findChild<demogui::GUITextField>("textfield_row4");
    frame(pressAt(field->x() + 2, field->y() + 2));
    // The letters and the space are typed into the field, and Return then commits the text to the
    // live parameter.
    for (int key : {int{'A'}, int{'B'}, 32}) frame(keyAt(field->x() + 2, field->y() + 2, key));
    frame(keyAt(field->x() + 2, field->y() + 2, demogui::GUITextField::kReturn));
    // Compared through scriptStringValue rather than a literal, so the test does not fix where the
    // typed keys land in the text.
    EXPECT_EQ(params.getString("alpha", "title"), democore::scriptStringValue(field->getText()));
    EXPECT_NE(params.getString("alpha", "title"), "hello world");

    // Every edited row is listed, and none that were left alone.
    EXPECT_EQ(window.changed(), (std::set<ParamKey>{{"alpha", "float", "glow"},
                                                    {"alpha", "int", "count"},
                                                    {"alpha", "vector3", "pos"},
                                                    {"alpha", "bool", "visible"},
                                                    {"alpha", "string", "title"}}));
}

TEST_F(ParameterWindowTest, AKeyedRowFollowsItsCurveAndItsSliderSetsKeysAtNow) {
    democore::DemoSystem& system = democore::DemoSystem::instance();
    system.useFixedStep(10);  // the clock stands still between frames of the test
    // With the spline source in place, a bound parameter reads its value from its curve at the
    // current demo time.
    params.setTimedValueSource(demomath::splineValueSource());
    // Rows of numbers that can follow curves have a key button; ints, bools and strings none.
    const struct {
        int row;
        bool key;
    } buttons[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const auto& b : buttons) {
        const demogui::GUIWidget* key = window.findChild("button_key_row" + std::to_string(b.row));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->width() > 0, b.key) << "row " << b.row;
    }

    const ParamKey glowKey{"alpha", "float", "glow"};
    // Keying at time 0 binds glow to a curve and records the change among the pending parameter
    // edits.
    system.seekTo(0);
    click("button_key_row0");
    EXPECT_TRUE(params.isBound(glowKey));
    EXPECT_TRUE(democore::ParameterEdits::instance().contains(glowKey));
    // At 1000 ms, a press three quarters along adds a second key, 0.75, to the draft curve
    // "alpha_glow".
    system.seekTo(1000);
    GUISlider* glow = slider(0, 0);
    frame(pressAt(glow->x() + (glow->width() - 1) * 3 / 4, glow->y() + 2));
    frame(releaseAt(glow->x() + (glow->width() - 1) * 3 / 4, glow->y() + 2));
    const demomath::Spline* curve = demomath::SplineDrafts::instance().find("alpha_glow");
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->pointCount(), 2);
    EXPECT_EQ(curve->point(0).time, 0);
    EXPECT_FLOAT_EQ(curve->point(0).value, 0.5f);
    EXPECT_EQ(curve->point(1).time, 1000);
    EXPECT_NEAR(curve->point(1).value, 0.75f, 0.01f);

    // Half way between the keys the row shows the curve's value there, and moving the slider
    // adds a key at now rather than changing a value.
    system.seekTo(500);
    // An input-free frame lets the window refresh the row from the curve. At 500, halfway between
    // keys of 0.5 and 0.75, that gives 0.625.
    frame(at(0, 0));
    EXPECT_NEAR(glow->getValue(), 0.625f, 0.01f);
    // Pressing the left end at 500 adds a third key with the range's minimum, 0, instead of
    // overwriting either existing key.
    frame(pressAt(glow->x(), glow->y() + 2));
    frame(releaseAt(glow->x(), glow->y() + 2));
    EXPECT_EQ(curve->pointCount(), 3);
    EXPECT_NEAR(params.getFloat("alpha", "glow"), 0.0f, 0.01f);
    // Only the binding line is unsaved, even though three keys were set.
    EXPECT_EQ(window.changed(), (std::set<ParamKey>{glowKey})) << "one unsaved line, the binding";
}

// Each press-to-release is one step of the GUI's history: a slider moved and a row keyed are
// undone back to the script's state, with nothing left unsaved, and redone.
TEST_F(ParameterWindowTest, SliderMovesAndKeysAreUndoneToNothingUnsavedAndRedone) {
    demogui::EditHistory& history = demogui::EditHistory::instance();
    // The edit history is not among the stores resetStores clears, so it is emptied here and again
    // at the end.
    history.clear();
    params.setTimedValueSource(demomath::splineValueSource());
    const ParamKey glowKey{"alpha", "float", "glow"};
    GUISlider* glow = slider(0, 0);
    frame(pressAt(glow->x() + (glow->width() - 1) * 3 / 4, glow->y() + 2));
    // The pointer is pressed at 0.75 and dragged to 0.25 before release, which counts as one step
    // ending at 0.25.
    frame(dragTo(glow->x() + (glow->width() - 1) / 4, glow->y() + 2));
    frame(releaseAt(glow->x() + (glow->width() - 1) / 4, glow->y() + 2));
    click("button_key_row0");
    EXPECT_EQ(history.undoCount(), 2u) << "the drag is one step, the key another";
    EXPECT_TRUE(params.isBound(glowKey));

    // Undo runs last step first. Removing the keys unbinds glow, drops the draft curve, and leaves
    // the drag's 0.25.
    EXPECT_EQ(history.undo(), "undone: keys of alpha.glow");
    frame(at(0, 0));
    EXPECT_FALSE(params.isBound(glowKey));
    EXPECT_FALSE(demomath::SplineDrafts::instance().contains("alpha_glow")) << "no curve left behind";
    EXPECT_NEAR(params.getFloat("alpha", "glow"), 0.25f, 0.01f);
    // Undoing the drag brings back the script's 0.5. The frame after it is what lets the slider
    // show that value.
    EXPECT_EQ(history.undo(), "undone: the value of alpha.glow");
    frame(at(0, 0));
    EXPECT_FLOAT_EQ(params.getFloat("alpha", "glow"), 0.5f);
    EXPECT_FLOAT_EQ(glow->getValue(), 0.5f) << "the slider follows";
    EXPECT_TRUE(window.changed().empty()) << "back at the script's value, nothing unsaved";

    // Redo replays the steps in the order they were first done.
    EXPECT_EQ(history.redo(), "redone: the value of alpha.glow");
    EXPECT_EQ(history.redo(), "redone: keys of alpha.glow");
    frame(at(0, 0));
    EXPECT_TRUE(params.isBound(glowKey));
    EXPECT_TRUE(demomath::SplineDrafts::instance().contains("alpha_glow"));
    EXPECT_EQ(window.changed(), (std::set<ParamKey>{glowKey}));
    history.clear();
}

TEST_F(ParameterWindowTest, DraggingPastAnEndWidensTheRange) {
    GUISlider* glow = slider(0, 0);
    // The rightmost pixel of the slider, which maps to its current maximum.
    const int right = glow->x() + glow->width() - 1;
    frame(pressAt(glow->x() + glow->width() / 2, glow->y() + 2));
    // One slider width past the right end: the value goes on at the same rate, to 2.
    frame(dragTo(right + glow->width() - 1, glow->y() + 40));
    EXPECT_NEAR(params.getFloat("alpha", "glow"), 2.0f, 0.01f);
    EXPECT_NEAR(glow->maximum(), 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(glow->minimum(), 0.0f);
    // Past the left end the other way.
    frame(dragTo(glow->x() - (glow->width() - 1), glow->y() + 2));
    EXPECT_NEAR(params.getFloat("alpha", "glow"), -1.0f, 0.01f);
    EXPECT_NEAR(glow->minimum(), -1.0f, 0.01f);
    // Released: the wider range stays for the next drag.
    frame(releaseAt(glow->x() - 50, glow->y() + 2));
    // With the range kept at -1 to 2, a fresh press on the right end now reads 2 rather than 1.
    frame(pressAt(right, glow->y() + 2));
    EXPECT_NEAR(params.getFloat("alpha", "glow"), 2.0f, 0.01f);
}

TEST_F(ParameterWindowTest, SaveWritesTheChangedValuesIntoTheScript) {
    GUISlider* glow = slider(0, 0);
    frame(pressAt(glow->x() + glow->width() - 1, glow->y() + 2));
    frame(releaseAt(glow->x() + glow->width() - 1, glow->y() + 2));
    ASSERT_FLOAT_EQ(params.getFloat("alpha", "glow"), 1.0f);
    click("button_save");
    EXPECT_TRUE(window.changed().empty());
    std::string expected = kScript;
    // Only the ten characters "glow = 0.5" are replaced, so the tab and the "   ; the glow"
    // comment stay as they were.
    expected.replace(expected.find("glow = 0.5"), 10, "glow = 1");
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"), expected);
    EXPECT_EQ(window.findChild<demogui::GUITextField>("actioninfotextfield")->getText(),
              "saved 1 value to data/script.txt");

    // The author added a line in an editor meanwhile: the value is saved and the line kept.
    frame(pressAt(glow->x(), glow->y() + 2));
    ScratchFolder::writeFile("data/script.txt", expected + "; newer\n");
    click("button_save");
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"),
              std::string(expected).replace(expected.find("glow = 1"), 8, "glow = 0") + "; newer\n");
    EXPECT_TRUE(window.changed().empty());
}

TEST_F(ParameterWindowTest, AReloadKeepsUnsavedChangesOverTheFilesValuesAndSaveWritesThemIntoTheNewText) {
    GUISlider* glow = slider(0, 0);
    frame(pressAt(glow->x(), glow->y() + 2));
    frame(releaseAt(glow->x(), glow->y() + 2));
    ASSERT_FLOAT_EQ(params.getFloat("alpha", "glow"), 0.0f);
    // Saved in an editor meanwhile: another line changed, a comment added; then the reload.
    const std::string newer = "; newer\n" + std::string(kScript).replace(std::string(kScript).find("12"), 2, "13");
    ScratchFolder::writeFile("data/script.txt", newer);
    Params::instance().reset();
    load();
    // A frame far off-screen refreshes the widgets without the pointer touching any of them.
    frame(at(-100, -100));
    EXPECT_FLOAT_EQ(params.getFloat("alpha", "glow"), 0.0f) << "the unsaved value, not the file's 0.5";
    EXPECT_FLOAT_EQ(glow->getValue(), 0.0f);
    EXPECT_EQ(params.getInt("alpha", "count"), 13);
    EXPECT_EQ(window.changed(), (std::set<ParamKey>{{"alpha", "float", "glow"}})) << "still marked";

    click("button_save");
    EXPECT_TRUE(window.changed().empty());
    // The kept value goes into the newer text, so the added comment and count = 13 stay.
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"),
              std::string(newer).replace(newer.find("glow = 0.5"), 10, "glow = 0"));
}

TEST_F(ParameterWindowTest, SaveRefusesOnlyAParameterWhoseLineChangedOnDiskAndNamesIt) {
    GUISlider* glow = slider(0, 0);
    GUISlider* count = slider(1, 0);
    frame(pressAt(glow->x(), glow->y() + 2));
    frame(releaseAt(glow->x(), glow->y() + 2));
    frame(pressAt(count->x(), count->y() + 2));
    frame(releaseAt(count->x(), count->y() + 2));
    // The author rewrote glow's own line in the file meanwhile, and no reload came yet.
    const std::string newer = std::string(kScript).replace(std::string(kScript).find("glow = 0.5"), 10, "glow = 0.9");
    ScratchFolder::writeFile("data/script.txt", newer);
    click("button_save");
    // Count, pressed to the left end of its 0 to 24 range, is saved as 0. Glow's line keeps the
    // file's 0.9.
    EXPECT_EQ(ScratchFolder::readFile("data/script.txt"),
              std::string(newer).replace(newer.find("count = 12"), 10, "count = 0"));
    // Glow stays marked as unsaved. The status counts the one value saved, names glow, and does
    // not point to F1.
    EXPECT_EQ(window.changed(), (std::set<ParamKey>{{"alpha", "float", "glow"}}));
    const std::string status = window.findChild<demogui::GUITextField>("actioninfotextfield")->getText();
    EXPECT_NE(status.find("saved 1 value"), std::string::npos) << status;
    EXPECT_NE(status.find("glow"), std::string::npos) << status;
    EXPECT_EQ(status.find("F1"), std::string::npos) << status;
}

TEST_F(ParameterWindowTest, DraggingOneNumberPastItsEndMovesThatNumberOnly) {
    GUISlider* x = slider(2, 0);
    GUISlider* y = slider(2, 1);
    GUISlider* below = slider(3, 0);
    const float yBefore = y->getValue(), belowBefore = below->getValue();
    // The press starts in the middle of x's slider, at 1 in its 0 to 2 range, and the whole drag
    // stays with x.
    frame(pressAt(x->x() + x->width() / 2, x->y() + 2));
    // Past the right end and on over the next slider of the row, then down over the next row.
    frame(dragTo(y->x() + y->width() / 2, y->y() + 2));
    frame(dragTo(below->x() + 5, below->y() + 2));
    frame(releaseAt(below->x() + 5, below->y() + 2));
    EXPECT_FLOAT_EQ(y->getValue(), yBefore);
    EXPECT_FLOAT_EQ(below->getValue(), belowBefore);
    EXPECT_FLOAT_EQ(params.getVector3("alpha", "pos").y, -2.0f);
    EXPECT_FLOAT_EQ(params.getColor4("alpha", "fog").r, 0.1f);
    // The pointer went past x's right end, so its maximum grew beyond 2 while y and the fog row
    // kept their values.
    EXPECT_GT(x->maximum(), 2.0f) << "x's own range widened";
    EXPECT_EQ(window.changed(), (std::set<ParamKey>{{"alpha", "vector3", "pos"}}));
}

TEST_F(ParameterWindowTest, NamespacesAndPagesAreBrowsed) {
    click("button_nextnamespace");
    EXPECT_EQ(window.shownNamespace(), "beta");
    EXPECT_EQ(window.rowKey(0), (ParamKey{"beta", "float", "a"}));
    // Beta.a's value of 1 gives that row a range of 0 to 2, independent of the ranges shown on
    // alpha's page.
    EXPECT_FLOAT_EQ(slider(0, 0)->maximum(), 2.0f) << "each row's range is made for its own value";
    const int rows = window.rowCount();
    ASSERT_LT(rows, 9);
    click("button_pagedown");
    // Page down stops where the last page is full. For example, with 7 rows it starts at entry 2
    // and shows c to i.
    EXPECT_EQ(window.firstEntry(), 9 - rows) << "the last page is full";
    EXPECT_EQ(window.rowKey(rows - 1), (ParamKey{"beta", "float", "i"}));
    EXPECT_FLOAT_EQ(slider(rows - 1, 0)->getValue(), 9.0f);
    click("button_pageup");
    EXPECT_EQ(window.firstEntry(), 0);
    click("button_nextnamespace");  // round to the first again
    EXPECT_EQ(window.shownNamespace(), "alpha");
    click("button_previousnamespace");
    EXPECT_EQ(window.shownNamespace(), "beta");
}

TEST_F(ParameterWindowTest, TheManagerShowsTheWindowInTheParameterView) {
    demogui::GUIManager& manager = demogui::GUIManager::instance();
    // This is the manager's own window, not the fixture's. It shows alpha as well, because both
    // read the same loaded store.
    const auto* shown = dynamic_cast<ParameterWindow*>(manager.window(demogui::WindowId::Parameters));
    ASSERT_NE(shown, nullptr);
    const auto& view = manager.viewWindows(3);
    // The window belongs to view 3's list of windows and does not appear in view 1's.
    EXPECT_NE(std::find(view.begin(), view.end(), shown), view.end());
    EXPECT_EQ(std::count(manager.viewWindows(1).begin(), manager.viewWindows(1).end(), shown), 0);
    EXPECT_EQ(shown->shownNamespace(), "alpha");
}
