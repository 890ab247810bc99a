// The renderer's counters for the current frame: meshes drawn and culled, shaders, textures and
// materials bound.
#pragma once

#include <string>
#include <vector>

#include "gui/gui_window.h"

namespace demogui {

class RenderStatisticsWindow : public GUIWindow {
public:
    void build() override {}
    void draw() override;
    std::vector<std::string> lines() const;
};

}  // namespace demogui
