// The smallest window: frame rate, demo time, the demo's end and jump times, and the name of the
// view being shown.
#pragma once

#include <string>
#include <vector>

#include "gui/gui_window.h"

namespace demogui {

class GeneralInfoWindow : public GUIWindow {
public:
    void build() override {}
    void draw() override;
    // The five lines as they are drawn this frame.
    std::vector<std::string> lines() const;
};

}  // namespace demogui
