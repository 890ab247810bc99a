/*
 * Turns picture bytes or files into RGBA images. decodeChecked vets the structure, decodes with
 * the codec that the structure check named, and makes alpha opaque for the RGB layout. The three
 * public functions add file reading and an optional log line around it.
 */
#include "gfx/image_decoder.h"

#include <vector>

#include "base/binary_file.h"
#include "base/log.h"
#include "gfx/picture_codecs.h"
#include "gfx/picture_structure.h"

namespace democore {

namespace {

std::optional<Image> decodeChecked(std::span<const std::uint8_t> bytes, PixelLayout layout) {
    const auto header = checkPictureStructure(bytes, kMaxImageSide);
    if (!header) return std::nullopt;
    Image image;
    const bool ok = header->format == PictureFormat::Png ? decodePng(bytes, kMaxImageSide, image)
                                                         : decodeJpeg(bytes, kMaxImageSide, image);
    // A decoded size that differs from the checked header is refused too.
    if (!ok || image.width != header->width || image.height != header->height) return std::nullopt;
    // The RGB path drops any alpha the file has.
    if (layout == PixelLayout::RGB) {
        // Alpha is every fourth byte, at offsets 3, 7, 11 and so on.
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    }
    return image;
}

}  // namespace

std::optional<Image> decodeImageBytes(std::span<const std::uint8_t> bytes, PixelLayout layout,
                                      const std::string& name) {
    auto image = decodeChecked(bytes, layout);
    if (!image) Log::line("loading image ", name, " failed!");
    return image;
}

std::optional<Image> decodeImageQuietly(const std::string& path, PixelLayout layout) {
    std::vector<std::uint8_t> bytes;
    // An unreadable file gives nothing, just as a bad decode does.
    if (!readFileBytes(path, bytes)) return std::nullopt;
    return decodeChecked(bytes, layout);
}

std::optional<Image> decodeImage(const std::string& path, PixelLayout layout) {
    auto image = decodeImageQuietly(path, layout);
    if (!image) Log::line("loading image ", path, " failed!");
    return image;
}

}  // namespace democore
