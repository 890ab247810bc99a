#include "gfx/blank_texture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace democore {

namespace {

// Rows of zeros written at a time: a few hundred kilobytes instead of the whole surface.
constexpr std::size_t kStripBytes = 256 * 1024;

// Drivers leave new storage undefined; the frames read targets before drawing into some of them,
// so they must start out as the zeroed surfaces they always were.
void clearLevel(int level, int width, int height, const std::vector<std::uint8_t>& zeros) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const int rows = static_cast<int>(std::clamp<std::size_t>(zeros.size() / rowBytes, 1, height));
    for (int y = 0; y < height; y += rows) {
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, width, std::min(rows, height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        zeros.data());
    }
}

}  // namespace

void allocateBlankTexture(int width, int height, bool mipmapped) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::vector<std::uint8_t> zeros(std::max(kStripBytes, rowBytes), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        clearLevel(level, width, height, zeros);
        if (!mipmapped || (width == 1 && height == 1)) break;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

}  // namespace democore
