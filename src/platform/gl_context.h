// Whether this thread has a current OpenGL context, for code that may run without a window.
#pragma once

namespace platform {

bool hasCurrentGLContext();

}  // namespace platform
