// What the start-up loading bar looks like at a given progress, and when it is worth showing
// again: each shown bar costs a buffer swap, which waits for the display when it syncs to it (and
// copies the whole window where the driver renders in software), so the bar is drawn only when it
// has visibly changed, at most about once per frame time, and always at its last step. Where a
// bar costs more than a frame time, it is shown less often, so that showing it takes no more than
// about a twentieth of the start-up.
#pragma once

#include <cstdint>
#include <optional>

namespace democore {

struct LoadingBarLook {
    float fraction = 0;  // done / total
    float fillEnd = 0;   // right end of the fill in the bar's 1024x768 space, whole units
    float alpha = 0;     // outline opacity; the fill has half of it. 0 when full.

    // Equal when a person could not tell them apart: the same fill pixel and 8-bit opacity.
    bool looksLike(const LoadingBarLook& other) const;
};

// Defined for total > 0.
LoadingBarLook loadingBarLook(int done, int total);

class LoadingBarPacer {
public:
    // About one frame at 60 Hz.
    static constexpr std::uint32_t kIntervalMs = 16;
    // The time between two bars is at least this many times what the last one cost...
    static constexpr std::uint32_t kCostShare = 19;
    // ... but no longer than this, so the bar still moves while a slow machine starts.
    static constexpr std::uint32_t kLongestIntervalMs = 250;

    // Whether the bar at done/total should be drawn and shown at nowMs (the platform's wrapping
    // millisecond clock); a yes counts as shown.
    [[nodiscard]] bool shouldDraw(int done, int total, std::uint32_t nowMs);
    // What drawing and showing the bar just shown took.
    void shownIn(std::uint32_t costMs) { lastCostMs_ = costMs; }
    void reset() {
        shown_.reset();
        lastCostMs_ = 0;
    }

private:
    std::optional<LoadingBarLook> shown_;
    std::uint32_t shownAtMs_ = 0;
    std::uint32_t lastCostMs_ = 0;
};

}  // namespace democore
