// The GUI's windows by role, where each one sits on the screen, which views show it, and the one
// place that creates them. A new window is added here: an id, a layout row, its views, and a
// line in createWindow (gui_layout.cpp); the manager does the rest.
#pragma once

#include <memory>
#include <vector>

namespace democore {
class Demo;
}

namespace demogui {

class GUIWindow;

enum class WindowId { Timeline, SplineEditor, GeneralInfo, RenderStatistics, Help, Count };
constexpr int kWindowIdCount = static_cast<int>(WindowId::Count);

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The layout on a screen of the given size.
WindowRect windowRect(WindowId id, int screenWidth, int screenHeight);
// Every dialog: 200 × 100, centred.
WindowRect dialogRect(int screenWidth, int screenHeight);

// The windows of a view (1 to 3), in drawing and input order; a window may stand in several.
const std::vector<WindowId>& viewMembers(int view);

// The window for a role, not yet placed or built; null for a role whose window does not exist
// in this build (the manager then leaves it out of its views).
std::unique_ptr<GUIWindow> createWindow(WindowId id, democore::Demo* demo);

}  // namespace demogui
