#include "gfx/frame_capture.h"

#include <GL/glew.h>
#include <IL/il.h>

#include <vector>

#include "base/log.h"

namespace democore {

bool writeFramePng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::line("could not write frame ", path);
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // An export draws into an off-screen framebuffer; read the picture from wherever it was drawn.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glReadBuffer(framebuffer != 0 ? GL_COLOR_ATTACHMENT0_EXT : GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    static const bool devilStarted = (ilInit(), true);
    (void)devilStarted;
    const ILuint image = ilGenImage();
    ilBindImage(image);
    // GL rows run bottom-up; a lower-left origin makes the file run top-down as pictures do.
    bool ok = ilTexImage(width, height, 1, 3, IL_RGB, IL_UNSIGNED_BYTE, pixels.data()) == IL_TRUE;
    if (ok) {
        ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
        ilEnable(IL_FILE_OVERWRITE);
        ok = ilSave(IL_PNG, path.c_str()) == IL_TRUE;
    }
    ilDeleteImage(image);
    if (!ok) Log::line("could not write frame ", path);
    return ok;
}

}  // namespace democore
