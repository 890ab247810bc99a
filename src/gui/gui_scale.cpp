/*
 * Picks the GUI's scale factor for a window size and converts window pixels into GUI units by
 * dividing by that factor.
 */
#include "gui/gui_scale.h"

#include <algorithm>
#include <cmath>

namespace demogui {

float guiScaleFor(int windowWidth, int windowHeight, float scriptSetting) {
    if (scriptSetting > 0.0f) return scriptSetting;
    if (windowWidth <= 0 || windowHeight <= 0) return 1.0f;
    const float across = static_cast<float>(windowWidth) / kGuiDesignWidth;
    const float down = static_cast<float>(windowHeight) / kGuiDesignHeight;
    // Example: 2560x1080 gives 2.0 across and 1.5 down, so 1.5; 1000x720 gives about 0.78, raised
    // to 1.
    return std::max(1.0f, std::min(across, down));
}

float toGuiUnits(float windowPixels, float scale) { return scale > 0.0f ? windowPixels / scale : windowPixels; }

int guiScreenSize(int windowPixels, float scale) {
    // Rounded up: the GUI's last column or row still reaches the window's edge.
    return static_cast<int>(std::ceil(toGuiUnits(static_cast<float>(windowPixels), scale) - 1e-3f));
}

}  // namespace demogui
