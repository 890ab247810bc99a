// How well text stands out from what lies under it, from two captures of one moment: the frame
// as drawn and the same frame drawn without its text. The text's pixels are where the two differ
// most; their contrast ratio is the accessibility guidelines' one, from relative luminance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/png_reader.h"

namespace legibility {

// Relative luminance of an 8-bit sRGB colour: 0 for black, 1 for white.
inline double relativeLuminance(int r, int g, int b) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The lighter luminance over the darker one, each lifted by 0.05 for the screen's flare:
// 1 for no difference, 21 for white on black.
inline double contrastRatio(double luminanceA, double luminanceB) {
    const double lighter = std::max(luminanceA, luminanceB);
    const double darker = std::min(luminanceA, luminanceB);
    return (lighter + 0.05) / (darker + 0.05);
}

struct TextContrast {
    double ratio = 1.0;          // 1 when no text was found
    int pixels = 0;              // pixels taken as the text's
    double withText = 0.0;       // their mean relative luminance as drawn
    double withoutText = 0.0;    // and without the text
};

// Differences below this many levels (of 255) are taken for rounding and grain, not text.
inline constexpr int kLeastTextDifference = 8;

// A pixel belongs to the text where the two frames differ by at least half the largest
// difference: the strokes' cores, not the fringes of their glow. Frames of different sizes
// hold no comparable text.
inline TextContrast textContrast(const DecodedPng& withText, const DecodedPng& withoutText) {
    TextContrast result;
    if (!withText.ok() || withText.width != withoutText.width || withText.height != withoutText.height)
        return result;
    const auto difference = [&](std::size_t pixel) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(withText.rgb[pixel * 3 + c] - withoutText.rgb[pixel * 3 + c]));
        return largest;
    };
    const std::size_t count = static_cast<std::size_t>(withText.width) * withText.height;
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, difference(i));
    if (largest < kLeastTextDifference) return result;

    const int threshold = (largest + 1) / 2;
    double sumWith = 0.0, sumWithout = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (difference(i) < threshold) continue;
        const unsigned char* a = &withText.rgb[i * 3];
        const unsigned char* b = &withoutText.rgb[i * 3];
        sumWith += relativeLuminance(a[0], a[1], a[2]);
        sumWithout += relativeLuminance(b[0], b[1], b[2]);
        ++result.pixels;
    }
    result.withText = sumWith / result.pixels;
    result.withoutText = sumWithout / result.pixels;
    result.ratio = contrastRatio(result.withText, result.withoutText);
    return result;
}

}  // namespace legibility
