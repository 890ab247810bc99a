// One display mode as the start-up dialog offers it and the window switches to it.
#pragma once

#include <cstdint>

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;  // Hz; 0 when the platform does not know it
    // The platform's own pixel-format value, kept so that fullscreen can ask for exactly this mode.
    std::uint32_t platformFormat = 0;
};

}  // namespace platform
