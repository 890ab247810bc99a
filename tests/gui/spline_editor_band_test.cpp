// The spline editor's band follows the screen: on every size its whole height, the lines of text
// under it and the controls lie on the screen, a click reaches every value from the band's top
// to its bottom, and the controls at either side (the list box test bed among them) hide none
// of it.
#include <gtest/gtest.h>

#include "gui/gui_list_box.h"
#include "gui/gui_text_field.h"
#include "gui/spline_editor_window.h"
#include "window_fixture.h"

using namespace windowtest;
using demogui::GUIManager;
using demogui::SplineEditorWindow;

namespace {

class EditorBandTest : public WindowTest {
protected:
    SplineEditorWindow& editorOn(int width, int height) {
        demogui::GUIManager::resetForTests();
        demogui::initialiseForTests(demo.get(), font.get(), width, height);
        screenWidth = width;
        screenHeight = height;
        demogui::InputSnapshot ctrl2 = onScreen(guitest::at(-100, -100));
        ctrl2.keysDown.set(17);
        ctrl2.keysDown.set('2');
        frame(ctrl2);
        return *static_cast<SplineEditorWindow*>(GUIManager::instance().window(demogui::WindowId::SplineEditor));
    }
    demogui::InputSnapshot onScreen(demogui::InputSnapshot s) const {
        s.screenWidth = screenWidth;
        s.screenHeight = screenHeight;
        return s;
    }
    void clickAt(int x, int y) {
        frame(onScreen(guitest::pressAt(x, y)));
        frame(onScreen(guitest::releaseAt(x, y)));
    }
    int screenWidth = 0, screenHeight = 0;
};

TEST_F(EditorBandTest, TheBandItsLinesAndControlsFitTheScreenAndClicksReachEveryValue) {
    const struct {
        int width, height;
    } sizes[] = {{960, 540}, {800, 600}, {1280, 720}, {1024, 768}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SplineEditorWindow& editor = editorOn(size.width, size.height);
        const int bottom = editor.y() + editor.height();
        EXPECT_LE(bottom, size.height);
        for (const char* line : {"splineinfotextfield", "actioninfotextfield", "debugtextfield"}) {
            const auto* field = editor.findChild<demogui::GUITextField>(line);
            ASSERT_NE(field, nullptr);
            EXPECT_GE(field->y(), bottom) << line << ": under the band, hiding none of it";
            EXPECT_LE(field->y() + field->height(), size.height) << line << ": on the screen";
        }
        // Every control inside the window (so it can be clicked) and off the band.
        for (const auto& child : editor.children()) {
            const std::string& name = child->name();
            if (name == "splineinfotextfield" || name == "actioninfotextfield" || name == "debugtextfield" ||
                name == "textfield_splinename")
                continue;
            EXPECT_GE(child->y(), editor.y()) << name;
            EXPECT_LE(child->y() + child->height(), bottom) << name;
            const bool leftOfBand = child->x() + child->width() <= editor.panelRight();
            const bool rightOfBand = child->x() >= editor.bandRight();
            EXPECT_TRUE(leftOfBand || rightOfBand) << name << " at x " << child->x();
        }
        EXPECT_GT(editor.bandRight() - editor.panelRight(), size.width * 2 / 5) << "the band keeps its room";

        // Add mode: the band's top row is its low value, its bottom row all but its high value.
        const int x = (editor.panelRight() + editor.bandRight()) / 2;
        clickAt(x, editor.y());
        clickAt(x + 10, bottom - 1);
        ASSERT_EQ(editor.spline().pointCount(), 2);
        EXPECT_FLOAT_EQ(editor.spline().point(0).value, 0.0f);
        EXPECT_NEAR(editor.spline().point(1).value, 1.0f, 1.01f / static_cast<float>(editor.height()));
        // Under the controls at the right nothing is added.
        clickAt(editor.bandRight() + 2, editor.y() + editor.height() - 5);
        EXPECT_EQ(editor.spline().pointCount(), 2);
    }
}

// A screen too short for the panel's 28 rows under a strip: the band keeps the panel's height,
// and its buttons stay where they can be clicked.
TEST_F(EditorBandTest, OnAVeryShortScreenTheBandStillHoldsThePanel) {
    SplineEditorWindow& editor = editorOn(640, 360);
    const auto* last = editor.findChild<demogui::GUIWidget>("button_deletespline");
    ASSERT_NE(last, nullptr);
    EXPECT_LE(last->y() + last->height(), editor.y() + editor.height());
    EXPECT_EQ(editor.y(), 100);
}

}  // namespace
