// A decoded picture or an empty render-target surface: RGBA bytes, 8 bits per channel.
#pragma once

#include <cstdint>
#include <vector>

namespace democore {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, rows as the decoder gives them

    Image() = default;
    // A zero-filled (transparent black) surface of the given size.
    Image(int width_, int height_)
        : width(width_), height(height_), pixels(static_cast<std::size_t>(width_) * height_ * 4, 0) {}
};

}  // namespace democore
