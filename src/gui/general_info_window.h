// The smallest window: frame rate, demo time, the demo's end and jump times, and the name of the
// view being shown.
#pragma once

#include <string>
#include <vector>

#include "gui/text_lines_window.h"

namespace demogui {

class GeneralInfoWindow : public TextLinesWindow {
public:
    std::vector<std::string> lines() const override;
};

}  // namespace demogui
