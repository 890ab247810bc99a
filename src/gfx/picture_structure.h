// Walks the chunks of a PNG file and the segments of a JPEG file before any decoder sees them,
// so that a damaged or hostile picture is refused cheaply: every length must stay inside the
// file, the file must be complete, and the declared size must fit a texture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace democore {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// The format (told by the file's first bytes, not its name) and declared size of a structurally
// sound picture whose sides are at most maxSide, or nothing.
[[nodiscard]] std::optional<PictureHeader> checkPictureStructure(std::span<const std::uint8_t> bytes, int maxSide);

}  // namespace democore
