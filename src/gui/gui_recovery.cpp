#include "gui/gui_recovery.h"

#include <cstdio>

#include "base/log.h"
#include "gui/gui_manager.h"
#include "gui/spline_editor_window.h"
#include "script/parameter_edits.h"
#include "splines/spline_drafts.h"

namespace demogui {
namespace {

// The author may never open log.txt after a run that ended on them: standard error too.
void tell(const std::string& message) {
    democore::Log::line(message);
    std::fprintf(stderr, "%s\n", message.c_str());
}

void report(const RecoveryFile& file, const std::string& what) {
    if (file.written)
        tell("unsaved " + what + " written to " + file.path);
    else
        tell("could not write unsaved " + what + " to " + file.path);
}

}  // namespace

void writeRecoveryFiles() {
    std::optional<RecoveryFile> editorFile;
    // Without a manager the GUI was never shown, so no spline was edited.
    if (GUIManager* manager = GUIManager::existing()) {
        const auto* editor = dynamic_cast<const SplineEditorWindow*>(manager->window(WindowId::SplineEditor));
        if (editor != nullptr) editorFile = editor->writeRecoveryFile();
        if (editorFile) report(*editorFile, "spline changes");
    }
    // Keys set in the parameter view; beside the editor's file when the editor holds the same spline.
    for (const demomath::SplineDrafts::Written& draft : demomath::SplineDrafts::instance().writeRecovery(
             editorFile ? editorFile->path : std::string())) {
        report({draft.path, draft.written}, "keys");
    }
    const democore::RecoveryResult parameters = democore::ParameterEdits::instance().writeRecovery();
    if (!parameters.path.empty()) report({parameters.path, parameters.written}, "parameter changes");
    // Values no line of the script can hold: the log keeps them.
    for (const std::string& value : parameters.leftOut) tell("unsaved parameter change not in any file: " + value);
}

}  // namespace demogui
