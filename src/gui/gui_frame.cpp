#include "gui/gui_frame.h"

#include "core/demo_system.h"
#include "demo/demo.h"
#include "gui/gui_context.h"
#include "gui/gui_manager.h"
#include "gui/input_snapshot.h"
#include "gui/marker_naming.h"

namespace demogui {

void startGui(democore::Demo& demo) {
    democore::DemoSystem& system = democore::DemoSystem::instance();
    if (!initialise(&demo)) {
        system.setGuiInputHandler(nullptr);
        demo.setMarkerKeyListener(nullptr);
        return;
    }
    system.setGuiInputHandler(handleGuiFrameInput);
    // M names its marker in a GUI dialog: pressed while the GUI is hidden, it shows the GUI,
    // which takes the press from its input on the next frame.
    demo.setMarkerKeyListener([] { democore::DemoSystem::instance().toggleGui(); });
}

void sampleGuiInput() {
    sampleInput();
    MarkerNaming::noteInputTime(democore::DemoSystem::instance().getTime());
}

bool handleGuiFrameInput() {
    return forEachFrameInput([] { return GUIManager::instance().handleInput(); });
}

void drawGuiIfShown() {
    if (!isAvailable() || !democore::DemoSystem::instance().isGuiVisible()) return;
    GUIManager::instance().draw();
}

}  // namespace demogui
