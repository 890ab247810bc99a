// How well text stands out from what lies under it, from two pictures of one moment: the frame
// as drawn and the same frame drawn without its text. The text's pixels are where the two differ
// most; their contrast ratio is the accessibility guidelines' one, from relative luminance.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/check_report.h"

namespace democheck {

// A picture as 8-bit RGB triples, row after row.
struct RgbFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool ok() const { return width > 0 && height > 0 && rgb.size() == static_cast<std::size_t>(width) * height * 3; }
};

// Relative luminance of an 8-bit sRGB colour: 0 for black, 1 for white.
double relativeLuminance(int r, int g, int b);

// The lighter luminance over the darker one, each lifted by 0.05 for the screen's flare:
// 1 for no difference, 21 for white on black.
double contrastRatio(double luminanceA, double luminanceB);

struct TextContrast {
    double ratio = 1.0;        // 1 when no text was found
    int pixels = 0;            // pixels taken as the text's
    double withText = 0.0;     // their mean relative luminance as drawn
    double withoutText = 0.0;  // and without the text
};

// Differences below this many levels (of 255) are taken for rounding and grain, not text.
inline constexpr int kLeastTextDifference = 8;

// A pixel belongs to the text where the two frames differ by at least half the largest
// difference: the strokes' cores, not the fringes of their glow. Frames of different sizes
// hold no comparable text.
TextContrast textContrast(const RgbFrame& withText, const RgbFrame& withoutText);

// Text that reads has at least this contrast against what lies under it.
inline constexpr double kLeastContrast = 3.0;

struct DrawSize {
    int width = 0;
    int height = 0;
};

struct LegibilityVerdict {
    std::optional<Severity> severity;  // none: the text reads
    std::string why;                   // the end of the finding's message, from " ("
};

// What a moment's contrast says of it, drawn at `drawn` for a production designed for `design`
// (its designsize). Text not to be seen at all is a warning at any size. Contrast below 3 is a
// warning where the frames were drawn at least at the designed size (or the production has
// none); drawn smaller, the strokes are thinner than a pixel and blend into what lies under
// them, so the figure is lower than a viewer at the designed size sees: a note then, that says
// how to measure it at the designed size.
LegibilityVerdict legibilityVerdict(const TextContrast& contrast, DrawSize drawn, std::optional<DrawSize> design);

}  // namespace democheck
