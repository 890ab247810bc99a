// The renderer's counters for the current frame: meshes drawn and culled, shaders, textures and
// materials bound.
#pragma once

#include <string>
#include <vector>

#include "gui/text_lines_window.h"

namespace demogui {

class RenderStatisticsWindow : public TextLinesWindow {
public:
    std::vector<std::string> lines() const override;
};

}  // namespace demogui
