/*
 * Measures how well text stands out by comparing a frame drawn with text to the same frame drawn
 * without it. textContrast takes the pixels that changed most and averages their relative
 * luminance in each frame. It then gives the contrast ratio of the two means. legibilityVerdict
 * turns that figure into no finding, a warning or a note, from the ratio and from whether the
 * frame was drawn below the designed size.
 */
#include "check/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace democheck {

double relativeLuminance(int r, int g, int b) {
    // Each channel is taken off the sRGB curve before weighting, and the weights favour green:
    // pure green 0,255,0 gives 0.7152.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrastRatio(double luminanceA, double luminanceB) {
    const double lighter = std::max(luminanceA, luminanceB);
    const double darker = std::min(luminanceA, luminanceB);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

TextContrast textContrast(const RgbFrame& withText, const RgbFrame& withoutText) {
    TextContrast result;
    if (!withText.ok() || !withoutText.ok() || withText.width != withoutText.width ||
        withText.height != withoutText.height)
        return result;
    // A pixel's difference is its largest channel difference, so a change in one channel alone
    // counts in full.
    const auto difference = [&](std::size_t pixel) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(withText.rgb[pixel * 3 + c] - withoutText.rgb[pixel * 3 + c]));
        return largest;
    };
    const std::size_t count = static_cast<std::size_t>(withText.width) * withText.height;
    int largest = 0;
    for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, difference(i));
    // A largest difference below 8 means no text was found, and result keeps its 0 pixels and
    // ratio 1.
    if (largest < kLeastTextDifference) return result;

    // Half the largest difference, rounded up: 200 gives 100 and 201 gives 101. The pixel with the
    // largest difference always passes, so pixels is at least 1 and the means below are defined.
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

namespace {

std::string sizeText(DrawSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace

LegibilityVerdict legibilityVerdict(const TextContrast& contrast, DrawSize drawn, std::optional<DrawSize> design) {
    LegibilityVerdict verdict;
    if (contrast.pixels == 0) {
        verdict.severity = Severity::Warning;
        verdict.why = " (no text to be seen)";
        return verdict;
    }
    // A ratio of at least 3 leaves severity empty: the text reads.
    if (contrast.ratio >= kLeastContrast) return verdict;
    // Either dimension below the design counts, such as 1280x720 drawn against 1920x1080; without
    // a design size this is false and a low ratio is a warning.
    const bool smaller = design && (drawn.width < design->width || drawn.height < design->height);
    if (!smaller) {
        verdict.severity = Severity::Warning;
        verdict.why = " (below 3)";
        return verdict;
    }
    verdict.severity = Severity::Note;
    verdict.why = " (below 3 drawn at " + sizeText(drawn) + ", smaller than the designed " + sizeText(*design) +
                  ", where thin strokes blend into what lies under them: measure it with --check --size " +
                  sizeText(*design) + ")";
    return verdict;
}

}  // namespace democheck
