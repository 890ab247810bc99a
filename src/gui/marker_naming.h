// M in the developer GUI: asks for a name in the text dialog and adds a marker at the moment M
// was pressed, saved into the script (script/marker_save.h). The GUI takes its input a frame
// after it came, so the moment is the demo time of that frame, noted when the input is sampled.
#pragma once

#include <string>

#include "gui/gui_component.h"

namespace demogui {

class GUIManager;

class MarkerNaming : public GUIComponent {
public:
    // The demo time of the input sampled last, which the GUI takes next.
    static void noteInputTime(int timeMs);

    // One snapshot of the frame's input while no dialog is open and no field takes the keys:
    // M (without Ctrl) opens the text dialog. True when it did.
    bool takeInput(GUIManager& manager);
    void onDialogResult(const std::string& tag, const DialogResult& result) override;

    static constexpr const char* kDialogTag = "dialog_markername";

private:
    // The message in the view's message lines (and in the log).
    void tell(const std::string& message) const;

    GUIManager* manager_ = nullptr;
    int timeMs_ = 0;
};

}  // namespace demogui
