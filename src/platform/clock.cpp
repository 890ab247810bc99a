#include "platform/clock.h"

#include <SDL.h>

namespace platform {

std::uint32_t milliseconds() {
    // SDL's tick counter needs the timer subsystem; initialising it twice is harmless.
    static const bool ready = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    (void)ready;
    return SDL_GetTicks();
}

}  // namespace platform
