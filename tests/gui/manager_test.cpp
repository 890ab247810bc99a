// The manager: its layout and views, view switching from the held keys, routing to the open
// dialog (modal) or to the windows of the view, and the small windows' text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/demo_system.h"
#include "gfx/render_statistics.h"
#include "gui/general_info_window.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_manager.h"
#include "gui/gui_text_field.h"
#include "gui/render_statistics_window.h"
#include "gui_fixture.h"
#include "support/log_capture.h"

using namespace guitest;
using demogui::GUIManager;
using demogui::GUIWindow;
using demogui::setInput;
using demogui::WindowId;

namespace {

// The code held together with a digit in the view-switching tests below.
constexpr int kCtrl = 17;

// A window that notes the keys and clicks it hears, and the dialog results it is given. It can
// hold an editable text field in its top-left corner.
class ListeningWindow : public GUIWindow {
public:
    // The field sits at the window's top-left corner, 50 wide and one row high, so a press at
    // (305, 305) on a window placed at (300, 300) lands in it.
    void build() override {
        field = addTextField("textfield_name", 0, 0, 50, kRow, "name");
        field->setEditable(true);
    }
    void draw() override {}
    // Codes are logged as decimal numbers, so the 'Y' sent in the view test is heard as key89.
    void onKey(int code) override { heard.push_back("key" + std::to_string(code)); }
    void onLeftPressed() override { heard.push_back("press"); }
    void onDialogResult(const std::string& tag, const demogui::DialogResult& result) override {
        heard.push_back(tag + "=" + result.text);
        // The flag is cleared before the next dialog opens, so that dialog's own result does not
        // open a third one.
        if (openAnotherOnResult) {
            openAnotherOnResult = false;
            manager()->openDialog(this, demogui::kInfoDialog, "dialog_next");
        }
    }
    std::vector<std::string> heard;
    demogui::GUITextField* field = nullptr;
    bool openAnotherOnResult = false;
};

class ManagerTest : public GuiTest {
protected:
    // The manager and demo system are singletons, so they are reset before the base teardown;
    // otherwise windows added through listener and a changed view would carry into the next test.
    void TearDown() override {
        GUIManager::resetForTests();
        democore::DemoSystem::instance().reset();
        GuiTest::TearDown();
    }
    // A listening window at (300, 300), 200 × 100, in the given views.
    ListeningWindow* listener(std::initializer_list<int> views) {
        // addWindow returns the base pointer; the cast holds because the window handed in is a
        // ListeningWindow.
        return static_cast<ListeningWindow*>(
            GUIManager::instance().addWindow(std::make_unique<ListeningWindow>(), {300, 300, 200, 100}, views));
    }
    // One frame installs the snapshot and runs a single routing pass. The tests read its answer as
    // true while the GUI keeps the input for itself: a field being edited or an open dialog.
    bool frame(const demogui::InputSnapshot& s) {
        setInput(s);
        return GUIManager::instance().handleInput();
    }
};

TEST_F(ManagerTest, LayoutFollowsTheScreenAndViewsHoldOnlyTheWindowsThatExist) {
    GUIManager& manager = GUIManager::instance();
    EXPECT_EQ(manager.getCurrentView(), 1);
    struct Row {
        WindowId id;
        int x, y, w, h;
    };
    const Row rows[] = {{WindowId::Timeline, 0, 300, kScreenWidth, 250},
                        // 480 high is too short for the band to hold the left panel's 28 rows
                        // and the lines under it: the band keeps the panel's height.
                        {WindowId::SplineEditor, 0, 100, kScreenWidth, 10 + 28 * guitest::kRow},
                        {WindowId::GeneralInfo, 20, 35, 140, 72},
                        {WindowId::RenderStatistics, 20, 120, 150, 70},
                        {WindowId::Help, kScreenWidth - 200, 35, 150, 72}};
    for (const Row& row : rows) {
        const GUIWindow* window = manager.window(row.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->x(), row.x);
        EXPECT_EQ(window->y(), row.y);
        EXPECT_EQ(window->width(), row.w);
        EXPECT_EQ(window->height(), row.h);
        EXPECT_EQ(window->manager(), &manager);
    }
    // The expected views below fix an order as well as membership. View 1 is the timeline followed
    // by the three small windows. View 2 is the spline editor alone. View 3 is the small windows
    // followed by the parameters window, and view 4 is empty.
    const std::vector<GUIWindow*> small = {manager.window(WindowId::GeneralInfo),
                                           manager.window(WindowId::RenderStatistics),
                                           manager.window(WindowId::Help)};
    std::vector<GUIWindow*> timelineView = {manager.window(WindowId::Timeline)};
    timelineView.insert(timelineView.end(), small.begin(), small.end());
    EXPECT_EQ(manager.viewWindows(1), timelineView);
    EXPECT_EQ(manager.viewWindows(2), std::vector<GUIWindow*>{manager.window(WindowId::SplineEditor)});
    std::vector<GUIWindow*> parameterView = small;
    parameterView.push_back(manager.window(WindowId::Parameters));
    EXPECT_EQ(manager.viewWindows(3), parameterView);
    EXPECT_TRUE(manager.viewWindows(4).empty());
    EXPECT_FALSE(frame(keyAt(30, 40, 'A')));  // every view can be routed and drawn from
    EXPECT_EQ(GUIManager::viewName(2), "spline editor view");
}

TEST_F(ManagerTest, CtrlAndADigitHeldSwitchTheViewAndItsWindowsGetThatFrame) {
    ListeningWindow* three = listener({3});
    // A held digit without Ctrl changes nothing, and the window in view 3 hears nothing because
    // view 1 is still current.
    EXPECT_FALSE(frame(holding(keyAt(350, 350, 'X'), '3')));  // no Ctrl: no switch
    EXPECT_EQ(GUIManager::instance().getCurrentView(), 1);
    EXPECT_TRUE(three->heard.empty());

    EXPECT_FALSE(frame(holding(holding(keyAt(350, 350, 'Y'), kCtrl), '3')));
    EXPECT_EQ(GUIManager::instance().getCurrentView(), 3);
    // The switch takes effect within the same frame, so that frame's key already reaches the
    // window of the new view.
    EXPECT_EQ(three->heard, (std::vector<std::string>{"key89"}));

    frame(holding(holding(holding(at(0, 0), kCtrl), '1'), '2'));  // the later digit wins
    EXPECT_EQ(GUIManager::instance().getCurrentView(), 2);
    frame(holding(holding(at(0, 0), kCtrl), '1'));
    EXPECT_EQ(GUIManager::instance().getCurrentView(), 1);
}

TEST_F(ManagerTest, TheAnswerIsTrueWhileAFieldIsEdited) {
    ListeningWindow* window = listener({1});
    EXPECT_FALSE(frame(keyAt(450, 350, 'A')));
    // The press starts editing the field, and from then on the answer stays true even for keys
    // sent outside the window.
    EXPECT_TRUE(frame(pressAt(305, 305)));  // into the field
    EXPECT_TRUE(frame(keyAt(450, 350, 'B')));
    EXPECT_TRUE(frame(keyAt(5, 5, 37)));  // arrows go to the field, not to the core
    // Key 13 ends the edit and the answer turns false again; the 'B' typed earlier has already
    // changed the field's text.
    EXPECT_FALSE(frame(keyAt(450, 350, 13)));
    EXPECT_NE(window->field->getText(), "name");
}

TEST_F(ManagerTest, AnOpenDialogTakesAllInputUntilItReportsToItsRequester) {
    ListeningWindow* window = listener({1});
    GUIManager& manager = GUIManager::instance();
    manager.openDialog(window, demogui::kTextInputDialog, "dialog_newsplinename");
    ASSERT_NE(manager.getActiveDialog(), nullptr);
    // The message seeds the dialog's text field; the result checked below shows what the later
    // keys did to it.
    manager.getActiveDialog()->setMessage("splinename");

    EXPECT_TRUE(frame(pressAt(350, 350)));  // the window's area: nothing reaches it
    // This key 37 is taken by the dialog's field and moves its cursor one place left. That is why
    // the 'X' typed next lands before the final 'e', giving "splinenamxe".
    EXPECT_TRUE(frame(keyAt(350, 350, 37)));
    EXPECT_TRUE(frame(holding(holding(at(0, 0), kCtrl), '3')));  // no view switch either
    EXPECT_EQ(manager.getCurrentView(), 1);
    EXPECT_TRUE(window->heard.empty());

    EXPECT_TRUE(frame(keyAt(5, 5, 'X')));  // typed into the dialog's field
    const demogui::GUIWidget* ok = manager.getActiveDialog()->findChild("button_ok");
    // Releasing over OK closes the dialog and hands its text to the requester as "tag=text"
    // through onDialogResult.
    EXPECT_TRUE(frame(releaseAt(ok->x() + 5, ok->y() + 5)));
    EXPECT_EQ(manager.getActiveDialog(), nullptr);
    EXPECT_EQ(window->heard, (std::vector<std::string>{"dialog_newsplinename=splinenamxe"}));
    EXPECT_EQ(manager.lastDialogResult().text, "splinenamxe");

    EXPECT_FALSE(frame(pressAt(450, 350)));  // closed: the window hears again
    EXPECT_EQ(window->heard.back(), "press");
}

TEST_F(ManagerTest, ARequesterMayOpenTheNextDialogFromItsResult) {
    ListeningWindow* window = listener({1});
    GUIManager& manager = GUIManager::instance();
    window->openAnotherOnResult = true;
    manager.openDialog(window, demogui::kConfirmationDialog, "dialog_sure");
    const demogui::GUIWidget* yes = manager.getActiveDialog()->findChild("button_yes");
    // Releasing over Yes delivers the result, and the requester opens an info dialog from inside
    // that callback. The manager must leave that new dialog active rather than clearing it after
    // the callback returns.
    frame(releaseAt(yes->x() + 2, yes->y() + 2));
    ASSERT_NE(manager.getActiveDialog(), nullptr);
    EXPECT_EQ(manager.getActiveDialog()->message(), "this is info text?");
    // The result kept by the manager is still the confirmation's answer, not anything from the
    // dialog that has just opened.
    EXPECT_TRUE(manager.lastDialogResult().answer);
}

TEST_F(ManagerTest, AnUnknownDialogKindIsLoggedAndNothingOpens) {
    GUIManager::instance();  // built first: its sliders log their creation
    // The capture starts after the manager is built, so only the error for the unknown kind is
    // recorded.
    LogCapture log;
    GUIManager::instance().openDialog(nullptr, 4, "dialog_x");
    EXPECT_EQ(GUIManager::instance().getActiveDialog(), nullptr);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"GUI error: no dialog of kind 4"}));
    // A dialog without a requester finishes without anyone to tell.
    GUIManager::instance().openDialog(nullptr, demogui::kInfoDialog, "dialog_x");
    const demogui::GUIWidget* ok = GUIManager::instance().getActiveDialog()->findChild("button_ok");
    EXPECT_TRUE(frame(releaseAt(ok->x() + 2, ok->y() + 2)));
    EXPECT_EQ(GUIManager::instance().getActiveDialog(), nullptr);
}

TEST_F(ManagerTest, TheSmallWindowsShowTheSystemsFigures) {
    // The info window's lines are read from the system when asked, so the jump time set here shows
    // up at once, and the last line follows the current view.
    democore::DemoSystem::instance().setJumpTime(61000);
    GUIManager& manager = GUIManager::instance();
    const auto* info = static_cast<demogui::GeneralInfoWindow*>(manager.window(WindowId::GeneralInfo));
    EXPECT_EQ(info->lines(),
              (std::vector<std::string>{"fps = 0", "time = 0", "demo end = 0", "jump time = 61000", "timeline view"}));
    frame(holding(holding(at(0, 0), kCtrl), '3'));
    EXPECT_EQ(info->lines().back(), "parameter view");

    // The counters are reset first so the figures start from zero. Two meshes drawn and one
    // material bound then show in the first and last lines.
    democore::RenderStatistics::reset();
    const auto* statistics =
        static_cast<demogui::RenderStatisticsWindow*>(manager.window(WindowId::RenderStatistics));
    EXPECT_EQ(statistics->lines(), (std::vector<std::string>{"meshes drawn = 0", "meshes culled = 0",
                                                             "shaders bound = 0", "textures bound = 0",
                                                             "materials bound = 0"}));
    democore::RenderStatistics::countMeshDrawn();
    democore::RenderStatistics::countMeshDrawn();
    democore::RenderStatistics::countMaterialBound();
    EXPECT_EQ(statistics->lines().front(), "meshes drawn = 2");
    EXPECT_EQ(statistics->lines().back(), "materials bound = 1");
}

}  // namespace
