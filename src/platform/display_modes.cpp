/*
 * Reads the primary display's desktop mode and its full mode list through SDL, converting each SDL
 * mode into a DisplayMode with toDisplayMode.
 */
#include "platform/display_modes.h"

#include <SDL.h>

#include "base/log.h"

namespace platform {

namespace {

constexpr int kPrimaryDisplay = 0;

DisplayMode fromSdl(const SDL_DisplayMode& mode) {
    return toDisplayMode(mode.format, mode.w, mode.h, mode.refresh_rate);
}

}  // namespace

// Bits per pixel come from bytes per pixel, so a format of 4 bytes per pixel gives 32; a refresh
// rate of zero or below becomes 0.
DisplayMode toDisplayMode(std::uint32_t pixelFormat, int width, int height, int refreshRate) {
    return DisplayMode{width, height, static_cast<int>(SDL_BYTESPERPIXEL(pixelFormat)) * 8,
                                 refreshRate > 0 ? refreshRate : 0, pixelFormat};
}

DisplayInventory readDisplayModes() {
    DisplayInventory inventory;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        democore::Log::line("could not read the display modes: ", SDL_GetError());
        return inventory;
    }
    SDL_DisplayMode mode;
    // A failed desktop query leaves desktop empty, but the mode list is still read.
    if (SDL_GetDesktopDisplayMode(kPrimaryDisplay, &mode) == 0) inventory.desktop = fromSdl(mode);
    // Walk by index until the query fails.
    for (int i = 0; SDL_GetDisplayMode(kPrimaryDisplay, i, &mode) == 0; ++i) inventory.modes.push_back(fromSdl(mode));
    return inventory;
}

}  // namespace platform
