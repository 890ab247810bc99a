/*
 * Builds the info window's text lines from the demo system's state; loopText adds the loop
 * region's marks to the time line.
 */
#include "gui/general_info_window.h"

#include "demo/demo.h"
#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_manager.h"

namespace demogui {
namespace {

std::string mark(std::optional<int> t) { return t ? std::to_string(*t) : "?"; }

}  // namespace

std::string loopText(const democore::LoopRegion& region) {
    // The loop text appears once either mark is set; for example, a start of 10000 with no end and
    // looping on gives ", loop 10000 - ?".
    if (!region.start() && !region.end()) return {};
    std::string text = ", loop " + mark(region.start()) + " - " + mark(region.end());
    if (!region.isOn()) return text + " off";
    // The order warning is added only while looping is on and both marks exist but give no span.
    if (region.start() && region.end() && !region.span()) text += " (start after end)";
    return text;
}

std::vector<std::string> GeneralInfoWindow::lines() const {
    const democore::DemoSystem& system = democore::DemoSystem::instance();
    const democore::Demo* shown = demo();
    // Without a manager, the view number falls back to 1.
    const int view = manager_ != nullptr ? manager_->getCurrentView() : 1;
    return {
        labelNumber("fps = ", system.getFps()),
        labelNumber("time = ", system.getTime()) + loopText(system.loopRegion()),
        labelNumber("demo end = ", shown != nullptr ? shown->getEndTime() : 0),
        labelNumber("jump time = ", system.getJumpTime()),
        GUIManager::viewName(view),
    };
}

}  // namespace demogui
