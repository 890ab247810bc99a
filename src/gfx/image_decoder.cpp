#include "gfx/image_decoder.h"

#include <IL/il.h>

#include <cstring>

#include "core/log.h"

namespace democore {

namespace {

void initDevIL() {
    static const bool initialised = [] {
        ilInit();
        return true;
    }();
    (void)initialised;
}

// DevIL keeps one bound image; this frees it on every way out.
class BoundILImage {
public:
    BoundILImage() {
        ilGenImages(1, &name_);
        ilBindImage(name_);
    }
    ~BoundILImage() { ilDeleteImages(1, &name_); }
    BoundILImage(const BoundILImage&) = delete;
    BoundILImage& operator=(const BoundILImage&) = delete;

private:
    ILuint name_ = 0;
};

std::optional<Image> copyPixels(int width, int height, PixelLayout layout) {
    const bool rgb = layout == PixelLayout::RGB;
    if (!ilConvertImage(rgb ? IL_RGB : IL_RGBA, IL_UNSIGNED_BYTE)) return std::nullopt;
    const ILubyte* data = ilGetData();
    if (!data || ilGetInteger(IL_IMAGE_WIDTH) != width || ilGetInteger(IL_IMAGE_HEIGHT) != height) {
        return std::nullopt;
    }
    Image image(width, height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!rgb) {
        std::memcpy(image.pixels.data(), data, count * 4);
        return image;
    }
    std::uint8_t* out = image.pixels.data();
    for (std::size_t i = 0; i < count; ++i, out += 4, data += 3) {
        out[0] = data[0];
        out[1] = data[1];
        out[2] = data[2];
        out[3] = 255;
    }
    return image;
}

}  // namespace

std::optional<Image> decodeImage(const std::string& path, PixelLayout layout) {
    initDevIL();
    BoundILImage bound;
    std::optional<Image> image;
    if (ilLoadImage(path.c_str())) {
        const int width = ilGetInteger(IL_IMAGE_WIDTH);
        const int height = ilGetInteger(IL_IMAGE_HEIGHT);
        const bool sane = width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
        if (sane) image = copyPixels(width, height, layout);
    }
    // DevIL queues its errors; drop them so the next picture starts clean.
    while (ilGetError() != IL_NO_ERROR) {
    }
    if (!image) Log::line("loading image ", path, " failed!");
    return image;
}

}  // namespace democore
