// Decoding picture files into the engine's RGBA images.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "gfx/image.h"

namespace democore {

// jpg pictures have no alpha: they are read as RGB and made opaque. png pictures keep theirs.
enum class PixelLayout { RGB, RGBA };

// The largest width or height accepted: the largest texture side that GL 2 class hardware
// offers. A damaged or hostile header cannot make a tiny file take gigabytes.
constexpr int kMaxImageSide = 8192;

// The picture at path, or nothing after one log line ("loading image <path> failed!"). The file
// is checked for a sound structure before it is decoded; PNG and JPEG are told by their content.
// Safe to call from several threads at once.
[[nodiscard]] std::optional<Image> decodeImage(const std::string& path, PixelLayout layout);

// The same without the log line, for decoding on worker threads: the caller reports a failure
// (in its own order, on its own thread).
[[nodiscard]] std::optional<Image> decodeImageQuietly(const std::string& path, PixelLayout layout);

// The same for a picture already in memory; `name` stands for the path in the log line.
[[nodiscard]] std::optional<Image> decodeImageBytes(std::span<const std::uint8_t> bytes, PixelLayout layout,
                                                    const std::string& name);

}  // namespace democore
