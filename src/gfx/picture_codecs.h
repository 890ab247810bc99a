// PNG and JPEG decoding from memory with libpng and libjpeg-turbo. Every call keeps its state on
// its own stack, so pictures can be decoded on several threads at once.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/image.h"

namespace democore {

// Decodes into `image` as RGBA bytes, top row first: palettes and grey are expanded, 16-bit
// channels keep their high byte, pictures without alpha are opaque. False on any error; sides
// above maxSide count as errors.
[[nodiscard]] bool decodePng(std::span<const std::uint8_t> bytes, int maxSide, Image& image);

// Decodes into `image` as opaque RGBA bytes, top row first. A file whose data ends early or is
// corrupt counts as an error, so a damaged picture is never shown half grey.
[[nodiscard]] bool decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide, Image& image);

}  // namespace democore
