// How the sizes of the script's render targets become the sizes that are made. By default a
// target is made as declared. A production that states the output size it was designed for has
// its targets follow the output instead: at half the designed width and height each target is
// half as wide and as high, so a pass costs what the pixels on screen ask for and every target
// keeps as many texels per screen pixel as at the designed size.
#pragma once

#include <cstdint>
#include <vector>

namespace democore {

struct TargetSize {
    int width = 0;
    int height = 0;

    bool operator==(const TargetSize&) const = default;
};

// The largest side the engine draws into; a larger surface could never be used.
constexpr int kMaxRenderTargetSide = 2048;
// All render targets together, so that many lines cannot ask for gigabytes between them:
// sixteen of the largest size.
constexpr std::int64_t kRenderTargetBudgetBytes =
    std::int64_t{16} * kMaxRenderTargetSide * kMaxRenderTargetSide * 4;

// Bytes of an RGBA surface of that size.
inline std::int64_t surfaceBytes(TargetSize size) { return std::int64_t{size.width} * size.height * 4; }

class RenderTargetScale {
public:
    // Targets as declared.
    RenderTargetScale() = default;
    // Each side follows the output's side on the same axis: output / design. A design or output
    // without pixels gives the identity.
    static RenderTargetScale following(TargetSize design, TargetSize output);

    // The declared size times the factors, rounded, at least 1 and at most kMaxRenderTargetSide
    // on each side.
    TargetSize apply(TargetSize declared) const;
    // This scale, or a smaller one of the same proportions when the declared targets made at
    // this scale would together exceed the budget.
    RenderTargetScale withinBudget(const std::vector<TargetSize>& declared, std::int64_t budgetBytes) const;

    double x() const { return x_; }
    double y() const { return y_; }
    bool isIdentity() const { return x_ == 1.0 && y_ == 1.0; }

private:
    RenderTargetScale(double x, double y) : x_(x), y_(y) {}
    std::int64_t totalBytes(const std::vector<TargetSize>& declared) const;

    double x_ = 1.0;
    double y_ = 1.0;
};

}  // namespace democore
