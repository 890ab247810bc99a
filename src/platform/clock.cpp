#include "platform/clock.h"

#include <SDL.h>
#include <time.h>

namespace platform {

std::uint32_t milliseconds() {
    // SDL's tick counter needs the timer subsystem; initialising it twice is harmless.
    static const bool ready = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    (void)ready;
    return SDL_GetTicks();
}

std::int64_t threadCpuMicroseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace platform
