#include "gfx/render_target_scale.h"

#include <algorithm>
#include <cmath>

namespace democore {

namespace {

int scaledSide(int side, double factor) {
    const double scaled = std::round(static_cast<double>(side) * factor);
    return static_cast<int>(std::clamp(scaled, 1.0, static_cast<double>(kMaxRenderTargetSide)));
}

}  // namespace

RenderTargetScale RenderTargetScale::following(TargetSize design, TargetSize output) {
    if (design.width < 1 || design.height < 1 || output.width < 1 || output.height < 1) return {};
    return {static_cast<double>(output.width) / design.width, static_cast<double>(output.height) / design.height};
}

TargetSize RenderTargetScale::apply(TargetSize declared) const {
    if (isIdentity()) return declared;
    return {scaledSide(declared.width, x_), scaledSide(declared.height, y_)};
}

std::int64_t RenderTargetScale::totalBytes(const std::vector<TargetSize>& declared) const {
    std::int64_t total = 0;
    for (const TargetSize& size : declared) total += surfaceBytes(apply(size));
    return total;
}

RenderTargetScale RenderTargetScale::withinBudget(const std::vector<TargetSize>& declared,
                                                  std::int64_t budgetBytes) const {
    const std::int64_t total = totalBytes(declared);
    if (total <= budgetBytes) return *this;
    // Bytes grow with the square of the factor; sides held at the largest size shrink only once
    // the factor falls below their own limit, so a few smaller steps may follow.
    double shrink = std::sqrt(static_cast<double>(budgetBytes) / static_cast<double>(total));
    RenderTargetScale smaller(x_ * shrink, y_ * shrink);
    while (smaller.totalBytes(declared) > budgetBytes && shrink > 0.0) {
        shrink *= 0.99;
        smaller = RenderTargetScale(x_ * shrink, y_ * shrink);
    }
    return smaller;
}

}  // namespace democore
