// At one to four frames a second many clicks and key presses fall between two frames. Fed
// through the window's input state and the GUI's own sampling, as the frame loop does, every
// one of them must arrive once, where the pointer was when it happened.
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_frame.h"
#include "gui/gui_radio_button.h"
#include "gui/gui_text_field.h"
#include "gui/spline_editor_window.h"
#include "platform/gl_window.h"
#include "platform/input_state.h"
#include "window_fixture.h"

using namespace windowtest;
using demogui::GUIManager;
using platform::InputState;
namespace vk = platform::vk;

namespace {

class SlowFramesTest : public WindowTest {
protected:
    // One frame: the window's message step with what arrived in it, the GUI's sample, then the
    // GUI's turn at the input. The keys sit in the system object's window, where the rest of the
    // engine reads them too.
    void frameWith(const std::function<void(InputState&)>& messages) {
        InputState& input = system.window()->input();
        input.beginMessageStep();
        messages(input);
        demogui::sampleInput(input, kWidth, kHeight);
        demogui::handleGuiFrameInput();
    }
    void quietFrame() {
        frameWith([](InputState&) {});
    }
    static void tap(InputState& input, int key) {
        input.keyPressed(key);
        input.keyReleased(key);
    }
    static void clickAt(InputState& input, int x, int y) {
        input.mouseMoved(static_cast<float>(x), static_cast<float>(y));
        input.leftButton(true);
        input.leftButton(false);
    }
    // Ctrl + 2 tapped between two frames.
    demogui::SplineEditorWindow& openEditor() {
        frameWith([](InputState& input) {
            input.keyPressed(vk::LeftControl);
            tap(input, vk::digit(2));
            input.keyReleased(vk::LeftControl);
        });
        EXPECT_EQ(GUIManager::instance().getCurrentView(), 2);
        return *static_cast<demogui::SplineEditorWindow*>(GUIManager::instance().window(demogui::WindowId::SplineEditor));
    }
    std::vector<int> times(const demogui::SplineEditorWindow& editor) {
        std::vector<int> result;
        for (const auto& p : editor.spline().points()) result.push_back(p.time);
        return result;
    }
};

TEST_F(SlowFramesTest, ClicksBetweenTwoFramesEachAddAPointWhereTheyHappened) {
    demogui::SplineEditorWindow& editor = openEditor();
    // Left of the column of controls at the band's right edge.
    frameWith([](InputState& input) {
        clickAt(input, 810, 375);
        clickAt(input, 910, 375);
        clickAt(input, 1010, 375);
    });
    quietFrame();
    EXPECT_EQ(times(editor), (std::vector<int>{4800, 5600, 6400}));
}

TEST_F(SlowFramesTest, TenBackspacesBetweenTwoFramesRemoveTenCharacters) {
    demogui::SplineEditorWindow& editor = openEditor();
    const auto* name = editor.findChild<demogui::GUITextField>("textfield_splinename");
    ASSERT_NE(name, nullptr);
    frameWith([name](InputState& input) { clickAt(input, name->x() + 5, name->y() + 5); });
    // "testispline": the cursor to the end (it stops there), then ten Backspaces.
    frameWith([](InputState& input) {
        for (int i = 0; i < 12; ++i) tap(input, vk::Right);
        for (int i = 0; i < 10; ++i) tap(input, vk::Backspace);
    });
    EXPECT_EQ(name->getText(), "t");

    // Typed between two frames, every letter arrives, in order, with Shift as it was held.
    frameWith([name](InputState& input) { clickAt(input, name->x() + 5, name->y() + 5); });
    frameWith([](InputState& input) {
        tap(input, vk::Right);
        tap(input, vk::Backspace);
        tap(input, vk::letter('A'));
        input.keyPressed(vk::LeftShift);
        tap(input, vk::letter('B'));
        input.keyReleased(vk::LeftShift);
        tap(input, vk::letter('C'));
    });
    frameWith([](InputState& input) { tap(input, vk::Return); });
    EXPECT_EQ(name->getText(), "aBc");
}

TEST_F(SlowFramesTest, EachDeletePressRemovesOnePointAndAHeldOneOnlyOne) {
    demogui::SplineEditorWindow& editor = openEditor();
    for (int t : {6400, 7200, 8000, 8800, 9600}) editor.spline().addPoint(t, 0.5f);
    editor.findChild<demogui::GUIRadioButton>("radiobutton_editmode")->setSelected(1);  // edit points
    quietFrame();  // the editor reads its widgets at the end of a frame
    frameWith([](InputState& input) { clickAt(input, 1010, 375); });
    ASSERT_EQ(editor.selectedPoint(), 0);

    // Two presses between two frames: two points.
    frameWith([](InputState& input) {
        tap(input, vk::Delete);
        tap(input, vk::Delete);
    });
    EXPECT_EQ(editor.spline().pointCount(), 3);

    // Held over several frames, with the window's auto-repeat: one point.
    frameWith([](InputState& input) { input.keyPressed(vk::Delete); });
    for (int i = 0; i < 3; ++i) {
        frameWith([](InputState& input) {
            input.keyPressed(vk::Delete);
            input.keyPressed(vk::Delete);
        });
    }
    frameWith([](InputState& input) { input.keyReleased(vk::Delete); });
    EXPECT_EQ(editor.spline().pointCount(), 2);
}

}  // namespace
