// The primary display's modes and its current (desktop) mode, read through SDL.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display_mode.h"

namespace platform {

struct DisplayInventory {
    std::optional<DisplayMode> desktop;  // none when the video device cannot be opened
    std::vector<DisplayMode> modes;      // every mode, in the platform's order
};

// Starts SDL's video subsystem when it is not running yet and leaves it running for the window
// that opens next: an X connection closed and reopened at once is slow, and on some servers it
// fails. When video cannot start it logs one line and returns an empty inventory.
DisplayInventory readDisplayModes();

// One SDL mode in the engine's terms: bits per pixel are bytes per pixel times 8, so a 24-bit
// colour mode stored in 32-bit pixels counts as 32; an unknown refresh rate stays 0.
DisplayMode toDisplayMode(std::uint32_t pixelFormat, int width, int height, int refreshRate);

}  // namespace platform
