#include "core/demo_timer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/clock.h"

namespace democore {
namespace {

int clampToTime(long long ms) { return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX)); }

}  // namespace

DemoTimer::DemoTimer(MillisecondSource source) : source_(source ? std::move(source) : platform::milliseconds) {
    reset();
}

void DemoTimer::reset() {
    lastTick_ = source_();
    paused_ = false;
    time_ = 0;
}

void DemoTimer::advance(int musicPositionMs, int musicLengthMs) {
    const std::uint32_t now = source_();
    // Unsigned subtraction stays right when the 32-bit counter wraps.
    const std::uint32_t passed = now - lastTick_;
    lastTick_ = now;
    if (paused_) return;
    time_ = clampToTime(static_cast<long long>(time_) + passed);
    const long long drift = std::llabs(static_cast<long long>(time_) - musicPositionMs);
    if (drift > kDeadBandMs &&
        static_cast<long long>(time_) <= static_cast<long long>(musicLengthMs) - kFreeRunTailMs) {
        time_ = clampToTime(musicPositionMs);
    }
}

void DemoTimer::addTime(int deltaMs) { time_ = clampToTime(static_cast<long long>(time_) + deltaMs); }

void DemoTimer::setTime(int ms) { time_ = clampToTime(ms); }

}  // namespace democore
