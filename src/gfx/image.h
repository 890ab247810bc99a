// A decoded picture or an empty render-target surface: RGBA bytes, 8 bits per channel.
#pragma once

#include <cstdint>
#include <vector>

namespace democore {

struct Image {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, rows as the decoder gives them. Empty for a render-target
    // surface, and for a picture once it is a texture: the GL driver holds the only copy then.
    std::vector<std::uint8_t> pixels;
    // A render-target surface: transparent black, made on the GPU without bytes on the CPU.
    bool surface = false;

    Image() = default;
    // A zero-filled (transparent black) picture of the given size, with its bytes.
    Image(int width_, int height_)
        : width(width_), height(height_), pixels(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

    static Image blankSurface(int width, int height) {
        Image image;
        image.width = width;
        image.height = height;
        image.surface = true;
        return image;
    }
};

}  // namespace democore
