#include "core/loading_bar.h"

#include <algorithm>
#include <cmath>

namespace democore {

namespace {
int eightBit(float alpha) { return static_cast<int>(std::lround(alpha * 255.0f)); }
}  // namespace

bool LoadingBarLook::looksLike(const LoadingBarLook& other) const {
    return fillEnd == other.fillEnd && eightBit(alpha) == eightBit(other.alpha);
}

LoadingBarLook loadingBarLook(int done, int total) {
    LoadingBarLook look;
    look.fraction = static_cast<float>(done) / static_cast<float>(total);
    look.fillEnd = 412.0f + std::trunc(200.0f * look.fraction);
    look.alpha = 1.0f - std::pow(look.fraction, 9.0f);
    return look;
}

bool LoadingBarPacer::shouldDraw(int done, int total, std::uint32_t nowMs) {
    if (total <= 0) return false;
    // Steps past the announced total (the upload counts the render targets, which were never
    // announced) show nothing more than the full bar, which is fully faded out.
    const LoadingBarLook look = loadingBarLook(std::min(done, total), total);
    if (shown_ && shown_->looksLike(look)) return false;
    const bool last = done >= total;
    const std::uint32_t interval = std::clamp(kCostShare * lastCostMs_, kIntervalMs, kLongestIntervalMs);
    // Unsigned difference: right across the clock's wrap.
    if (shown_ && !last && nowMs - shownAtMs_ < interval) return false;
    shown_ = look;
    shownAtMs_ = nowMs;
    return true;
}

}  // namespace democore
