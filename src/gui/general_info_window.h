// The smallest window: frame rate, demo time (with the loop region's marks once one is set), the
// demo's end and jump times, and the name of the view being shown.
#pragma once

#include <string>
#include <vector>

#include "core/loop_region.h"
#include "gui/text_lines_window.h"

namespace demogui {

// What the time line adds for the loop region: ", loop 10000 - 12000", "?" for a mark not set,
// " off" while looping is off; nothing before a mark is set.
std::string loopText(const democore::LoopRegion& region);

class GeneralInfoWindow : public TextLinesWindow {
public:
    std::vector<std::string> lines() const override;
};

}  // namespace demogui
