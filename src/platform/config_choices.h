// What the start-up dialog's controls hold: the two lists with their selections and the three
// check boxes. The rules that fill them live with the start-up configuration above this layer.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ConfigChoices {
    std::vector<std::string> modeTexts;
    int modeIndex = 0;
    std::vector<std::string> multisampleTexts;
    int multisampleIndex = 0;
    bool fullscreen = false;
    bool sound = false;
    bool alwaysOnTop = false;
};

// Always on top means nothing over a fullscreen window, so the box is greyed out while
// Fullscreen is checked.
inline bool alwaysOnTopEnabled(bool fullscreenChecked) { return !fullscreenChecked; }

}  // namespace platform
