// The demo clock: integer milliseconds that follow the platform's millisecond counter and are
// pulled back to the music's play position when the two drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/loop_region.h"

namespace democore {

class DemoTimer {
public:
    using MillisecondSource = std::function<std::uint32_t()>;

    // The source defaults to the platform clock; tests pass their own to set time by hand.
    explicit DemoTimer(MillisecondSource source = {});

    // Time 0, running, counting from now.
    void reset();
    // One frame: adds the milliseconds passed since the previous advance (unless paused), goes
    // round the loop when it reaches the loop's end, then snaps to the music position when the
    // two differ by more than 30 ms, except within the song's last 40 ms, where the clock runs
    // free so the demo can end after the music. Inside the loop the two are compared the short
    // way round, since either may go round a moment before the other.
    void advance(int musicPositionMs, int musicLengthMs);
    // The span the clock goes round in from the next advance on; none plays straight on.
    void setLoop(std::optional<TimeSpan> loop) { loop_ = loop; }
    // All the time the loop has taken the clock back since the reset: time plus this keeps
    // moving on while the demo goes round, so input can be recorded and replayed by it.
    long long loopedMs() const { return looped_; }
    // While paused the clock keeps noting the counter, so resuming does not jump.
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    // Seeking and jumping; both clamp at 0.
    void addTime(int deltaMs);
    void setTime(int ms);
    int getTime() const { return time_; }

    // Largest drift from the music that is left alone, so position reports do not make time jitter.
    static constexpr int kDeadBandMs = 30;
    // Near the end of the song the music stops reporting progress; the clock then runs free.
    static constexpr int kFreeRunTailMs = 40;

private:
    void followMusic(int musicPositionMs, int musicLengthMs);

    MillisecondSource source_;
    bool paused_ = false;
    std::uint32_t lastTick_ = 0;
    int time_ = 0;
    std::optional<TimeSpan> loop_;
    long long looped_ = 0;
};

}  // namespace democore
