/*
 * Shows the start-up dialog through a GTK plug-in that is loaded on the first call, turning
 * ConfigChoices into a plain-C request and copying the controls' state back only when the plug-in
 * answers OK. dialogPlugin resolves the entry point once and caches the result, including a null
 * one, so a missing plug-in is logged once and every later call returns notInstalled. The request
 * holds pointers into choices' strings and into local vectors, so all of them must stay alive
 * until show returns.
 */
#include "platform/config_dialog_view.h"

#include <dlfcn.h>

#include "base/log.h"
#include "platform/dialog_plugin/dialog_plugin.h"
#include "platform/stop_signals.h"

using democore::Log;

namespace platform {

namespace {

// The plug-in speaks in C ints, so these adapters turn the program's bool rule, stop-signal flag
// and logger into functions of the request's pointer types.
int alwaysOnTopRule(int fullscreenChecked) { return alwaysOnTopEnabled(fullscreenChecked != 0) ? 1 : 0; }
int stopSignalCaught() { return caughtStopSignal() != 0 ? 1 : 0; }
void logLine(const char* line) { Log::line(line); }

// Opened once and kept: GTK cannot be unloaded from a process that has started it.
DialogPluginEntry dialogPlugin() {
    // The lambda runs only on the first call, and a null result is cached as well, so a failed
    // load is never retried.
    static DialogPluginEntry entry = [] () -> DialogPluginEntry {
        // Found through the program's RPATH: lib/ beside it.
        void* plugin = dlopen(DIALOG_PLUGIN_NAME, RTLD_NOW | RTLD_LOCAL);
        if (plugin == nullptr) {
            const char* why = dlerror();
            Log::line("no start-up dialog without GTK 3 (", why != nullptr ? why : DIALOG_PLUGIN_NAME,
                      "): playing with the dialog's defaults");
            return nullptr;
        }
        auto found = reinterpret_cast<DialogPluginEntry>(dlsym(plugin, DIALOG_PLUGIN_ENTRY));
        if (found == nullptr) {
            Log::line(DIALOG_PLUGIN_NAME " lacks " DIALOG_PLUGIN_ENTRY ": playing with the dialog's defaults");
        }
        return found;
    }();
    return entry;
}

// Each pointer borrows a string's buffer, so the result is valid only while strings is alive and
// unchanged, which holds here because choices outlives the call to show.
std::vector<const char*> texts(const std::vector<std::string>& strings) {
    std::vector<const char*> pointers;
    for (const std::string& text : strings) pointers.push_back(text.c_str());
    return pointers;
}

}  // namespace

DialogOutcome showConfigDialog(const std::string& title, const std::string& picturePath, ConfigChoices& choices) {
    const DialogPluginEntry show = dialogPlugin();
    if (show == nullptr) return DialogOutcome::notInstalled;
    const std::vector<const char*> modes = texts(choices.modeTexts);
    const std::vector<const char*> multisamples = texts(choices.multisampleTexts);
    // This positional initialisation must follow the field order of DialogPluginRequest; the bools
    // become the ints 0 or 1.
    DialogPluginRequest request{title.c_str(),
                                picturePath.c_str(),
                                modes.data(),
                                static_cast<int>(modes.size()),
                                multisamples.data(),
                                static_cast<int>(multisamples.size()),
                                choices.modeIndex,
                                choices.multisampleIndex,
                                choices.fullscreen,
                                choices.sound,
                                choices.alwaysOnTop,
                                alwaysOnTopRule,
                                stopSignalCaught,
                                logLine};
    // The indices and flags are read back only on OK, because the plug-in writes them only then.
    switch (show(&request)) {
        case DIALOG_PLUGIN_OK:
            choices.modeIndex = request.modeIndex;
            choices.multisampleIndex = request.multisampleIndex;
            choices.fullscreen = request.fullscreen != 0;
            choices.sound = request.sound != 0;
            choices.alwaysOnTop = request.alwaysOnTop != 0;
            return DialogOutcome::ok;
        case DIALOG_PLUGIN_NO_DISPLAY:
            Log::line("could not show the configuration dialog (no display); --no-dialog runs with its defaults");
            return DialogOutcome::unavailable;
        // DIALOG_PLUGIN_CANCELLED and any unknown code both count as cancelled, and choices are
        // left as they came.
        default:
            return DialogOutcome::cancelled;
    }
}

}  // namespace platform
