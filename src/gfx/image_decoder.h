// Decoding picture files into the engine's RGBA images with DevIL.
#pragma once

#include <optional>
#include <string>

#include "gfx/image.h"

namespace democore {

// jpg pictures have no alpha: they are read as RGB and made opaque. png pictures keep theirs.
enum class PixelLayout { RGB, RGBA };

// The largest width or height accepted; bigger pictures could not be textures anyway and their
// byte count would not fit the image's size type.
constexpr int kMaxImageSide = 16384;

// The picture at path, or nothing after one log line ("loading image <path> failed!").
[[nodiscard]] std::optional<Image> decodeImage(const std::string& path, PixelLayout layout);

}  // namespace democore
