/*
 * Runs the GUI as a singleton built on first use. It owns the dialogs, the marker naming, one
 * window per WindowId, any added windows, and three views that list which windows share the
 * screen. Each frame, handleInput either gives all input to the open dialog, or switches views,
 * follows script reloads, handles undo keys and passes the frame to the view's windows. A dialog
 * reports back to its requester through onDialogResult, with the tag that was given to openDialog.
 */
#include "gui/gui_manager.h"

#include "base/log.h"
#include "core/demo_system.h"
#include "gfx/debug_text.h"
#include "gui/edit_history.h"
#include "gui/gui_context.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_draw.h"
#include "gui/gui_window.h"
#include "gui/input_snapshot.h"
#include "gui/marker_naming.h"
#include "gui/notice_box.h"
#include "platform/virtual_keys.h"
#include "script/loaded_script.h"

namespace demogui {
namespace {

std::unique_ptr<GUIManager>& holder() {
    static std::unique_ptr<GUIManager> manager;
    return manager;
}

const Color4 kPointerMarker{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// The first call builds everything from the screen size in the input snapshot at that moment, so
// the context's setUp should have written it before then.
GUIManager& GUIManager::instance() {
    std::unique_ptr<GUIManager>& manager = holder();
    if (!manager) {
        manager.reset(new GUIManager);
        manager->build();
    }
    return *manager;
}

// Unlike instance, this never creates the manager: it returns null before the first instance call
// and after resetForTests.
GUIManager* GUIManager::existing() { return holder().get(); }

void GUIManager::resetForTests() {
    holder().reset();
    // Its steps would put states back into windows that are gone.
    EditHistory::instance().clear();
}

GUIManager::GUIManager() = default;
GUIManager::~GUIManager() = default;

// The rect and the manager are set before build, because build lays the widgets out from the
// window's own size; the dialogs' buttons read width_ and height_.
void GUIManager::place(GUIWindow& window, const WindowRect& rect) {
    window.setRect(rect.x, rect.y, rect.width, rect.height);
    window.setManager(this);
    window.build();
}

void GUIManager::build() {
    const int w = input().screenWidth;
    const int h = input().screenHeight;
    confirmationDialog_ = std::make_unique<GUIConfirmationDialog>();
    infoDialog_ = std::make_unique<GUIInfoDialog>();
    textInputDialog_ = std::make_unique<GUITextInputDialog>();
    markerNaming_ = std::make_unique<MarkerNaming>();
    place(*confirmationDialog_, dialogRect(w, h));
    place(*infoDialog_, dialogRect(w, h));
    place(*textInputDialog_, dialogRect(w, h));

    for (int i = 0; i < kWindowIdCount; ++i) {
        const auto id = static_cast<WindowId>(i);
        windows_[i] = createWindow(id, demo());
        // windows_ is indexed by WindowId; an id for which createWindow returns null keeps an
        // empty slot and is left out of every view.
        if (windows_[i]) place(*windows_[i], windowRect(id, w, h));
    }
    for (int view = 1; view <= 3; ++view) {
        for (WindowId id : viewMembers(view)) {
            if (GUIWindow* member = window(id)) views_[view - 1].push_back(member);
        }
    }
    currentView_ = 1;
    activeDialog_ = nullptr;
}

GUIWindow* GUIManager::window(WindowId id) const {
    const int index = static_cast<int>(id);
    return index >= 0 && index < kWindowIdCount ? windows_[index].get() : nullptr;
}

const std::vector<GUIWindow*>& GUIManager::viewWindows(int view) const {
    static const std::vector<GUIWindow*> none;
    return view >= 1 && view <= 3 ? views_[view - 1] : none;
}

GUIWindow* GUIManager::addWindow(std::unique_ptr<GUIWindow> window, const WindowRect& rect,
                                 std::initializer_list<int> views) {
    if (!window) return nullptr;
    GUIWindow* added = window.get();
    // The manager takes ownership in addedWindows_, so the returned pointer lives as long as the
    // manager does; views outside 1–3 are skipped.
    addedWindows_.push_back(std::move(window));
    place(*added, rect);
    for (int view : views) {
        if (view >= 1 && view <= 3) views_[view - 1].push_back(added);
    }
    return added;
}

std::string GUIManager::viewName(int view) {
    switch (view) {
        case 1:
            return "timeline view";
        case 2:
            return "spline editor view";
        case 3:
            return "parameter view";
        default:
            return {};
    }
}

bool GUIManager::handleInput() {
    if (activeDialog_ != nullptr) {
        handleDialogInput();
        // While a dialog is open the windows hear nothing, and the frame always counts as taken by
        // the GUI.
        return true;
    }
    switchViewFromKeys();
    followScriptReloads();
    // A field being typed into takes Ctrl+Z as its own.
    if (!fieldFocused_) undoFromKeys();
    bool anyFocus = false;
    // Every window of the view gets the frame, also after one has answered true.
    for (GUIWindow* member : viewWindows(currentView_)) anyFocus = member->handleInput() || anyFocus;
    fieldFocused_ = anyFocus;
    // A letter typed into a field is not a command; once the dialog is open, it has the keys.
    if (!anyFocus && markerNaming_->takeInput(*this)) return true;
    return anyFocus;
}

void GUIManager::followScriptReloads() {
    const democore::LoadedScript& script = democore::LoadedScript::latest();
    if (script.generation == seenGeneration_) return;
    // The first load is where the history starts, not a reload.
    if (seenGeneration_ >= 0) EditHistory::instance().cut("the reload of " + script.path);
    seenGeneration_ = script.generation;
}

void GUIManager::undoFromKeys() {
    const InputSnapshot& s = input();
    // Acts only on a frame with a key hit while Ctrl is held: Ctrl+Z undoes, Ctrl+Shift+Z or
    // Ctrl+Y redoes, and any other key leaves the history alone.
    if (!s.anyKeyHit || !s.isKeyDown(platform::vk::Control)) return;
    const bool shift = s.isKeyDown(platform::vk::Shift);
    std::string message;
    if (s.keyCode == platform::vk::letter('Z') && !shift) {
        message = EditHistory::instance().undo();
    } else if ((s.keyCode == platform::vk::letter('Z') && shift) || s.keyCode == platform::vk::letter('Y')) {
        message = EditHistory::instance().redo();
    } else {
        return;
    }
    democore::Log::line(message);
    for (GUIWindow* member : viewWindows(currentView_)) member->showStatus(message);
}

void GUIManager::switchViewFromKeys() {
    const InputSnapshot& s = input();
    if (!s.isKeyDown(platform::vk::Control)) return;
    for (int view = 1; view <= 3; ++view) {
        // Tests held keys, not hits, so the view stays on while Ctrl+digit is held; with several
        // digits down, the highest one wins.
        if (s.isKeyDown(platform::vk::digit(view))) currentView_ = view;
    }
}

void GUIManager::handleDialogInput() {
    GUIDialog& dialog = *activeDialog_;
    // The dialog's own handlers hear the frame here; its handleInput routes to its widgets only.
    deliverPointerEvents(dialog);
    const InputSnapshot& s = input();
    if (s.anyKeyHit) dialog.onKey(s.keyCode);
    if (!dialog.handleInput()) return;
    // The result is stored before activeDialog_ is cleared, so dialogResult_ keeps the last
    // outcome after the dialog closes.
    dialogResult_ = dialog.result();
    activeDialog_ = nullptr;
    // Closed first, so the requester may open the next dialog from its handler.
    if (dialogRequester_ != nullptr) dialogRequester_->onDialogResult(dialogTag_, dialogResult_);
}

void GUIManager::openDialog(GUIComponent* requester, int kind, const std::string& tag) {
    GUIDialog* dialog = nullptr;
    switch (kind) {
        case kConfirmationDialog:
            dialog = confirmationDialog_.get();
            break;
        case kInfoDialog:
            dialog = infoDialog_.get();
            break;
        case kTextInputDialog:
            dialog = textInputDialog_.get();
            break;
        default:
            // An unknown kind leaves any open dialog and its requester as they were.
            democore::Log::line("GUI error: no dialog of kind ", kind);
            return;
    }
    // open resets the dialog's finished state and message; opening while another dialog is open
    // replaces it and its requester, and the first dialog gives no result.
    dialog->open();
    activeDialog_ = dialog;
    dialogKind_ = kind;
    dialogRequester_ = requester;
    dialogTag_ = tag;
}

std::vector<WindowRect> GUIManager::takenRects() const {
    std::vector<WindowRect> taken;
    const auto add = [&taken](const GUIComponent& c) { taken.push_back({c.x(), c.y(), c.width(), c.height()}); };
    for (const GUIWindow* member : viewWindows(currentView_)) {
        add(*member);
        // Widgets that reach out of their window (a grown status line, the editor's wheel line).
        for (const auto& child : member->children()) {
            const bool within = child->x() >= member->x() && child->y() >= member->y() &&
                                child->x() + child->width() <= member->x() + member->width() &&
                                child->y() + child->height() <= member->y() + member->height();
            if (!within && child->width() > 0) add(*child);
        }
    }
    if (activeDialog_ != nullptr) add(*activeDialog_);
    return taken;
}

void GUIManager::draw() {
    beginDraw();
    for (GUIWindow* member : viewWindows(currentView_)) member->draw();
    // The frame's messages (the reload notice) are hidden under the GUI: shown here instead.
    const std::vector<std::string>& messages = democore::DebugText::instance().lines();
    if (!messages.empty()) {
        // The notice is placed clear of the rects taken by the view's windows, their outlying
        // children and the dialog.
        drawNotice(layoutNotice(messages, takenRects(), input().screenWidth, input().screenHeight));
    }
    // A 4 × 4 red square centred on the pointer, drawn over the windows but under any dialog.
    fillRect(mouseX() - 2, mouseY() - 2, 4, 4, kPointerMarker);
    if (activeDialog_ != nullptr) activeDialog_->draw();
    endDraw();
}

}  // namespace demogui
