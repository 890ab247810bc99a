/*
 * Holds the demo clock in integer ms: advance adds the counter's step, goes round any loop span,
 * then followMusic may snap to the music. looped_ sums the time both steps take back.
 */
#include "core/demo_timer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/clock.h"

namespace democore {
namespace {

// Clamping to 0..INT_MAX keeps long long sums within int and never negative.
int clampToTime(long long ms) { return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX)); }

}  // namespace

DemoTimer::DemoTimer(MillisecondSource source) : source_(source ? std::move(source) : platform::milliseconds) {
    reset();
}

void DemoTimer::reset() {
    lastTick_ = source_();
    paused_ = false;
    time_ = 0;
    looped_ = 0;
}

void DemoTimer::advance(int musicPositionMs, int musicLengthMs) {
    const std::uint32_t now = source_();
    // Unsigned subtraction stays right when the 32-bit counter wraps.
    const std::uint32_t passed = now - lastTick_;
    lastTick_ = now;
    if (paused_) return;
    const int before = time_;
    time_ = clampToTime(static_cast<long long>(time_) + passed);
    if (loop_) {
        // Example: with a loop from 1000 to 2000, time 1990 plus 20 ms is 2010, which lands at
        // 1010, and looped_ grows by 1000.
        const int after = clampToTime(goRound(*loop_, before, time_));
        looped_ += time_ - after;
        time_ = after;
    }
    followMusic(musicPositionMs, musicLengthMs);
}

void DemoTimer::followMusic(int musicPositionMs, int musicLengthMs) {
    const long long apart = static_cast<long long>(time_) - musicPositionMs;
    long long drift = apart;
    // Example: same loop, time 1990, music already wrapped to 1010: apart is 980, the short way
    // round is -20, which is inside the dead band.
    if (loop_ && loop_->holds(time_) && loop_->holds(musicPositionMs)) drift = shortWayRound(apart, loop_->length());
    if (std::llabs(drift) <= kDeadBandMs ||
        static_cast<long long>(time_) > static_cast<long long>(musicLengthMs) - kFreeRunTailMs) {
        return;
    }
    // Snapping to music that has gone round takes the clock back by the laps between them.
    looped_ += apart - drift;
    time_ = clampToTime(musicPositionMs);
}

void DemoTimer::addTime(int deltaMs) { time_ = clampToTime(static_cast<long long>(time_) + deltaMs); }

void DemoTimer::setTime(int ms) { time_ = clampToTime(ms); }

}  // namespace democore
