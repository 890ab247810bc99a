#include "gui/gui_frame.h"

#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_manager.h"
#include "gui/input_snapshot.h"

namespace demogui {

void startGui(democore::Demo& demo) {
    democore::DemoSystem& system = democore::DemoSystem::instance();
    if (!initialise(&demo)) {
        system.setGuiInputHandler(nullptr);
        return;
    }
    system.setGuiInputHandler(handleGuiFrameInput);
}

void sampleGuiInput() { sampleInput(); }

bool handleGuiFrameInput() {
    return forEachFrameInput([] { return GUIManager::instance().handleInput(); });
}

void drawGuiIfShown() {
    if (!isAvailable() || !democore::DemoSystem::instance().isGuiVisible()) return;
    GUIManager::instance().draw();
}

}  // namespace demogui
