// Decodes a PNG file into 8-bit RGB rows, top row first, with libpng (not the engine's code).
#pragma once

#include <png.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // top row first
    bool ok() const { return width > 0 && height > 0; }
    std::array<unsigned char, 3> at(int x, int y) const {  // y = 0 is the top row
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

inline DecodedPng readPng(const std::string& path) {
    DecodedPng result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgb = std::move(pixels);
    return result;
}

// Peak signal-to-noise ratio of two pictures of one size, in dB; 99 for identical pictures.
inline double psnr(const DecodedPng& a, const DecodedPng& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.rgb.size());
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}
