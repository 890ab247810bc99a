// The loop region: a stretch of demo time that plays over and over while an author times a
// passage against the music. I marks its start and O its end at the current time; L turns
// looping off and on again and keeps both marks. It goes round only while both marks are set
// with the start before the end.
#pragma once

#include <optional>

namespace democore {

// A stretch of demo time from start to end, start before end.
struct TimeSpan {
    int start = 0;
    int end = 0;

    int length() const { return end - start; }
    // Both ends count: the clock rests on the end for the frame its mark was set in.
    bool holds(long long t) const { return t >= start && t <= end; }
    bool operator==(const TimeSpan&) const = default;
};

class LoopRegion {
public:
    void markStart(int t) { start_ = t; }
    void markEnd(int t) { end_ = t; }
    void toggle() { on_ = !on_; }

    std::optional<int> start() const { return start_; }
    std::optional<int> end() const { return end_; }
    bool isOn() const { return on_; }
    // The span that goes round: none while looping is off, a mark is missing, or the start
    // does not lie before the end.
    std::optional<TimeSpan> span() const;

    bool operator==(const LoopRegion&) const = default;

private:
    std::optional<int> start_;
    std::optional<int> end_;
    bool on_ = true;
};

// Where time that moved on from `before` to `after` lands in a loop: having reached the end
// from within the span or before it, it goes on from the start by as much as it overshot.
// Time that did not move forward, or that was already past the end, is left as it is, so
// the author can seek out of the region and play on.
long long goRound(const TimeSpan& span, long long before, long long after);

// A difference of two times inside a span of `length`, the short way round: what is behind
// by most of a lap is ahead by the rest of it.
long long shortWayRound(long long difference, long long length);

}  // namespace democore
