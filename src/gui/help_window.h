// The hot keys of the developer mode. The window fits itself to its twelve lines once it has been
// drawn the first time.
#pragma once

#include <array>

#include "gui/gui_window.h"

namespace demogui {

class HelpWindow : public GUIWindow {
public:
    static const std::array<const char*, 15> kLines;

    void build() override {}
    void draw() override;
};

}  // namespace demogui
