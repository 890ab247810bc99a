/*
 * Lets the M key open a text dialog that names a marker at the demo time last noted, then adds the
 * marker and shows the outcome in the status line of every window of the current view.
 */
#include "gui/marker_naming.h"

#include "gui/gui_dialog.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_manager.h"
#include "gui/gui_window.h"
#include "gui/input_snapshot.h"
#include "platform/virtual_keys.h"
#include "script/marker_save.h"

namespace demogui {
namespace {

// Shared by every MarkerNaming object; takeInput copies it at the key press, so a time noted while
// the dialog is open does not move the marker.
int inputTime = 0;

}  // namespace

void MarkerNaming::noteInputTime(int timeMs) { inputTime = timeMs; }

bool MarkerNaming::takeInput(GUIManager& manager) {
    const InputSnapshot& s = input();
    namespace vk = platform::vk;
    // Only a fresh M press counts: auto-repeat and Ctrl+M are ignored, and returning false leaves
    // the key unhandled.
    if (!s.anyKeyHit || s.keyRepeat || s.keyCode != vk::letter('M') || s.isKeyDown(vk::Control)) return false;
    manager_ = &manager;
    timeMs_ = inputTime;
    manager.openDialog(this, kTextInputDialog, kDialogTag);
    GUIDialog* dialog = manager.getActiveDialog();
    if (dialog == nullptr) return false;
    // Empty, so what is typed is the name.
    dialog->setMessage("");
    tell("name the marker at " + std::to_string(timeMs_) + " ms, then press ok");
    return true;
}

void MarkerNaming::onDialogResult(const std::string& tag, const DialogResult& result) {
    if (tag != kDialogTag) return;
    tell(democore::addMarker(timeMs_, result.text).message);
}

void MarkerNaming::tell(const std::string& message) const {
    if (manager_ == nullptr) return;
    for (GUIWindow* member : manager_->viewWindows(manager_->getCurrentView())) member->showStatus(message);
}

}  // namespace demogui
