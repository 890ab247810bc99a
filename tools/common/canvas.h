// Float pictures the generators paint into, and their conversion to 8-bit bytes for writing.
#pragma once

#include <cstdint>
#include <vector>

namespace datatools {

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

Rgb mix(const Rgb& a, const Rgb& b, float t);
Rgb scale(const Rgb& c, float k);
Rgb add(const Rgb& a, const Rgb& b);
float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// Linear-light-free, display-referred colours in [0, 1]; alpha is coverage.
class Canvas {
public:
    Canvas(int width, int height, int channels);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }

    // Channel c of pixel (x, y); rows run from the top of the picture.
    float& at(int x, int y, int c) { return values_[index(x, y) + c]; }
    float at(int x, int y, int c) const { return values_[index(x, y) + c]; }
    Rgb rgb(int x, int y) const;
    void setRgb(int x, int y, const Rgb& colour);
    // Paints `colour` over the pixel with opacity `alpha` (RGB part only).
    void blendRgb(int x, int y, const Rgb& colour, float alpha);

private:
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels_);
    }
    int width_;
    int height_;
    int channels_;
    std::vector<float> values_;
};

// 8 bits per channel, rows from the top, channels interleaved (3 = RGB, 4 = RGBA).
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> bytes;
};

// Quantises with a small deterministic dither so that soft gradients (sky, mist) do not band.
Picture toPicture(const Canvas& canvas, std::uint32_t ditherSeed);

}  // namespace datatools
