// The manager's layout and views, and the factory of its windows.
#include <algorithm>

#include "gui/general_info_window.h"
#include "gui/gui_context.h"
#include "gui/gui_window_ids.h"
#include "gui/help_window.h"
#include "gui/parameter_window.h"
#include "gui/render_statistics_window.h"
#include "gui/spline_editor_window.h"
#include "gui/timeline_window.h"

namespace demogui {

namespace {

// The editor's band fills the screen below its top strip, leaving room for three lines of text
// under it (status, message, wheel). The top strip narrows on short screens so that the band
// still holds the control panel at its left, whose buttons must lie inside the window to be
// clicked. A screen too short even for that keeps the strip, and the band the panel's height.
WindowRect splineEditorRect(int screenWidth, int screenHeight) {
    constexpr int kPanelRows = 28;
    constexpr int kBelow = 70;
    constexpr int kStrip = 100;
    constexpr int kLeastStrip = 40;
    const int panel = 10 + lineHeight(kPanelRows);
    const int room = screenHeight - kBelow - panel;
    const int top = room < kLeastStrip ? kStrip : std::min(room, kStrip);
    return {0, top, screenWidth, std::max(screenHeight - top - kBelow, panel)};
}

}  // namespace

WindowRect windowRect(WindowId id, int screenWidth, int screenHeight) {
    switch (id) {
        case WindowId::Timeline:
            return {0, 300, screenWidth, 250};
        case WindowId::SplineEditor:
            return splineEditorRect(screenWidth, screenHeight);
        case WindowId::GeneralInfo:
            return {20, 35, 140, 72};
        case WindowId::RenderStatistics:
            return {20, 120, 150, 70};
        case WindowId::Help:
            return {screenWidth - 200, 35, 150, 72};
        case WindowId::Parameters:
            // Between the info windows on the left and the help window on the right.
            return {180, 35, std::max(screenWidth - 390, 200), std::max(screenHeight - 55, 150)};
        case WindowId::Count:
            break;
    }
    return {};
}

WindowRect dialogRect(int screenWidth, int screenHeight) {
    return {(screenWidth - 200) / 2, (screenHeight - 100) / 2, 200, 100};
}

const std::vector<WindowId>& viewMembers(int view) {
    static const std::vector<WindowId> views[] = {
        {WindowId::Timeline, WindowId::GeneralInfo, WindowId::RenderStatistics, WindowId::Help},
        {WindowId::SplineEditor},
        {WindowId::GeneralInfo, WindowId::RenderStatistics, WindowId::Help, WindowId::Parameters},
    };
    static const std::vector<WindowId> none;
    return view >= 1 && view <= 3 ? views[view - 1] : none;
}

std::unique_ptr<GUIWindow> createWindow(WindowId id, democore::Demo* demo) {
    switch (id) {
        case WindowId::Timeline:
            return std::make_unique<TimelineWindow>(demo);  // given the demo before it is built
        case WindowId::SplineEditor:
            return std::make_unique<SplineEditorWindow>();
        case WindowId::GeneralInfo:
            return std::make_unique<GeneralInfoWindow>();
        case WindowId::RenderStatistics:
            return std::make_unique<RenderStatisticsWindow>();
        case WindowId::Help:
            return std::make_unique<HelpWindow>();
        case WindowId::Parameters:
            return std::make_unique<ParameterWindow>();
        case WindowId::Count:
            break;
    }
    return nullptr;
}

}  // namespace demogui
