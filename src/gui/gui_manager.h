// The root of the developer GUI: it owns the windows and dialogs, shows one of three views at a
// time (Ctrl + 1/2/3), gives the frame's input to the open dialog or to the windows of the view,
// and draws them over the finished frame.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_component.h"
#include "gui/gui_window_ids.h"

namespace demogui {

class GUIDialog;
class GUIWindow;
class GUIConfirmationDialog;
class GUIInfoDialog;
class GUITextInputDialog;
class MarkerNaming;

class GUIManager {
public:
    // Created and built on the first call, with the screen size of that moment.
    static GUIManager& instance();
    // The manager when the GUI has been shown at least once, null before: nothing is built.
    static GUIManager* existing();
    // Drops the manager and everything it built; the next instance() builds anew. For tests.
    static void resetForTests();

    // Once per frame while the GUI is shown. True when the GUI took the input, so the core
    // leaves its own keys alone this frame: always while a dialog is open, otherwise while a
    // window has a field being edited.
    bool handleInput();
    // The windows of the current view, the pointer marker, then the open dialog.
    void draw();

    // Opens dialog kind 1 (confirmation), 2 (info) or 3 (text input) for the requester, which
    // later gets onDialogResult(tag, result). Another kind is logged and ignored.
    void openDialog(GUIComponent* requester, int kind, const std::string& tag);
    // The open dialog (null when none), so its opener can set the message.
    GUIDialog* getActiveDialog() const { return activeDialog_; }
    int getCurrentView() const { return currentView_; }
    // The name shown for a view ("timeline view", ...); empty for a view that does not exist.
    static std::string viewName(int view);
    // The last result delivered to a requester.
    const DialogResult& lastDialogResult() const { return dialogResult_; }

    // The window in this role, or null while no such window is built.
    GUIWindow* window(WindowId id) const;
    // The windows of a view (1 to 3) in drawing and input order; empty for another number.
    const std::vector<GUIWindow*>& viewWindows(int view) const;
    // Takes a window beyond the layout table: places it, builds it and appends it to each of the
    // given views (other numbers are ignored). Returns the window.
    GUIWindow* addWindow(std::unique_ptr<GUIWindow> window, const WindowRect& rect, std::initializer_list<int> views);

    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;
    ~GUIManager();

private:
    GUIManager();
    void build();
    void place(GUIWindow& window, const WindowRect& rect);
    void switchViewFromKeys();
    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; the message goes to the view's message lines.
    void undoFromKeys();
    // A reload of the script cuts the history.
    void followScriptReloads();
    // What the windows of the view and the open dialog cover on the screen.
    std::vector<WindowRect> takenRects() const;
    void handleDialogInput();

    int currentView_ = 1;
    int seenGeneration_ = -1;
    bool fieldFocused_ = false;
    std::array<std::unique_ptr<GUIWindow>, kWindowIdCount> windows_;
    std::vector<std::unique_ptr<GUIWindow>> addedWindows_;
    std::array<std::vector<GUIWindow*>, 3> views_;
    std::unique_ptr<GUIConfirmationDialog> confirmationDialog_;
    std::unique_ptr<GUIInfoDialog> infoDialog_;
    std::unique_ptr<GUITextInputDialog> textInputDialog_;
    // M: a new marker, named in the text dialog.
    std::unique_ptr<MarkerNaming> markerNaming_;
    GUIComponent* dialogRequester_ = nullptr;
    GUIDialog* activeDialog_ = nullptr;
    int dialogKind_ = 0;
    DialogResult dialogResult_;
    std::string dialogTag_;
};

}  // namespace demogui
