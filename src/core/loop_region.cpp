/*
 * Builds the active loop span and does the loop arithmetic the demo timer uses.
 */
#include "core/loop_region.h"

namespace democore {

std::optional<TimeSpan> LoopRegion::span() const {
    if (!on_ || !start_ || !end_ || *start_ >= *end_) return std::nullopt;
    return TimeSpan{*start_, *end_};
}

long long goRound(const TimeSpan& span, long long before, long long after) {
    if (after <= before || before > span.end || after < span.end) return after;
    return span.start + (after - span.end) % span.length();
}

long long shortWayRound(long long difference, long long length) {
    if (length <= 0) return difference;
    // The double modulo keeps the result in [0, length) for negative differences; for example,
    // -980 in a length of 1000 gives 20.
    long long around = ((difference % length) + length) % length;
    if (around > length / 2) around -= length;
    return around;
}

}  // namespace democore
