/*
 * Asks SDL whether the calling thread has a current GL context.
 */
#include "platform/gl_context.h"

#include <SDL.h>

namespace platform {

bool hasCurrentGLContext() { return SDL_GL_GetCurrentContext() != nullptr; }

}  // namespace platform
