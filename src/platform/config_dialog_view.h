// The start-up dialog on GTK 3: shows the choices StartupConfig prepared and hands back what the
// controls held when OK was pressed. The GTK view is a plug-in (dialog_plugin/) opened on first
// use, so the program starts where GTK is not installed. The dialog is fully gone from the X
// server before this returns, so the SDL window that opens next starts clean.
#pragma once

#include <string>
#include <vector>

#include "platform/config_choices.h"

namespace platform {

enum class DialogOutcome { ok, cancelled, unavailable, notInstalled };

// Modal, centred and kept above other windows. picturePath (may be empty) is drawn at the top,
// a plain area when it is empty or cannot be read. On ok, choices hold the controls' final state;
// otherwise choices are left as they came. unavailable: GTK could not start (logged).
// notInstalled: the plug-in or GTK 3 itself is missing (logged); the run takes the defaults.
[[nodiscard]] DialogOutcome showConfigDialog(const std::string& title, const std::string& picturePath,
                                             ConfigChoices& choices);

}  // namespace platform
