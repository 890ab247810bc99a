#include "gfx/frame_capture.h"

#include <GL/glew.h>
#include <png.h>

#include <vector>

#include "base/log.h"

namespace democore {

bool writeFramePng(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::line("could not write frame ", path);
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // An export draws into an off-screen framebuffer; read the picture from wherever it was drawn.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glReadBuffer(framebuffer != 0 ? GL_COLOR_ATTACHMENT0_EXT : GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // GL rows run bottom-up; a negative stride makes the file run top-down as pictures do.
    const auto stride = -static_cast<png_int_32>(rowBytes);
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), stride, nullptr) != 0;
    png_image_free(&image);
    if (!ok) Log::line("could not write frame ", path);
    return ok;
}

}  // namespace democore
