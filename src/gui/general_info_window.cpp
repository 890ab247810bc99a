#include "gui/general_info_window.h"

#include "demo/demo.h"
#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_manager.h"

namespace demogui {

std::vector<std::string> GeneralInfoWindow::lines() const {
    const democore::DemoSystem& system = democore::DemoSystem::instance();
    const democore::Demo* shown = demo();
    const int view = manager_ != nullptr ? manager_->getCurrentView() : 1;
    return {
        labelNumber("fps = ", system.getFps()),
        labelNumber("time = ", system.getTime()),
        labelNumber("demo end = ", shown != nullptr ? shown->getEndTime() : 0),
        labelNumber("jump time = ", system.getJumpTime()),
        GUIManager::viewName(view),
    };
}

}  // namespace demogui
