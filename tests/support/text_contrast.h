// The engine's text contrast measure (the production check's) on pictures read from PNG files.
#pragma once

#include "check/text_contrast.h"
#include "support/png_reader.h"

namespace legibility {

using democheck::contrastRatio;
using democheck::kLeastTextDifference;
using democheck::relativeLuminance;
using democheck::TextContrast;

inline democheck::RgbFrame rgbFrame(const DecodedPng& png) {
    democheck::RgbFrame frame;
    if (!png.ok()) return frame;
    frame.width = png.width;
    frame.height = png.height;
    frame.rgb.assign(png.rgb.begin(), png.rgb.end());
    return frame;
}

inline TextContrast textContrast(const DecodedPng& withText, const DecodedPng& withoutText) {
    return democheck::textContrast(rgbFrame(withText), rgbFrame(withoutText));
}

}  // namespace legibility
