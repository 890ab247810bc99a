/*
 * Drives DemoTimer from a hand-set millisecond counter. The timer counts the counter's increments
 * since its last reset, and each advance call may pull its time onto the music position. That
 * correction applies only when the two differ by more than 30 ms, the music has a length, and the
 * timer's time is not past the length minus 40 ms. Pause freezes time without collecting the
 * counter's progress. setTime, addTime and reset work whether paused or not, and times clamp at 0.
 */
#include "core/demo_timer.h"

#include <gtest/gtest.h>

#include <cstdint>

using democore::DemoTimer;

namespace {

// A timer on a hand-set millisecond counter.
struct ManualClock {
    // The counter starts at 5000 so the timer's zero is a non-zero counter value; the timer reads
    // now through this object, so a ManualClock must stay where it was built.
    std::uint32_t now = 5000;
    DemoTimer timer{[this] { return now; }};
};

}  // namespace

TEST(DemoTimer, StartsAtZeroAndFollowsTheCounterWhileInStepWithTheMusic) {
    ManualClock clock;
    EXPECT_EQ(clock.timer.getTime(), 0);
    clock.now += 16;
    clock.timer.advance(20, 100000);  // 4 ms apart: inside the dead band
    EXPECT_EQ(clock.timer.getTime(), 16);
    clock.now += 17;
    clock.timer.advance(33, 100000);
    EXPECT_EQ(clock.timer.getTime(), 33);
}

TEST(DemoTimer, MusicCorrectionHonoursDeadBandAndSongTail) {
    struct Case {
        const char* what;
        int timeBefore;
        int passed;
        int musicPosition;
        int musicLength;
        int expected;
    };
    // The tail rule looks at the timer's own new time: 59900 + 60 = 59960 = 60000 - 40 still snaps
    // to 59000, while 59961 runs free.
    const Case cases[] = {
        {"31 ms ahead of the music snaps back", 1000, 31, 1000, 60000, 1000},
        {"31 ms behind the music snaps forward", 1000, 0, 1031, 60000, 1031},
        {"exactly 30 ms apart is left alone", 1000, 30, 1000, 60000, 1030},
        {"at length - 40 the correction still applies", 59900, 60, 59000, 60000, 59000},
        {"within the last 40 ms the clock runs free", 59900, 61, 59000, 60000, 59961},
        {"no music (length 0) never corrects", 1000, 500, 0, 0, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock;
        clock.timer.setTime(c.timeBefore);
        clock.now += c.passed;
        clock.timer.advance(c.musicPosition, c.musicLength);
        EXPECT_EQ(clock.timer.getTime(), c.expected);
    }
}

TEST(DemoTimer, PauseStopsTimeAndResumingDoesNotJump) {
    ManualClock clock;
    clock.now += 100;
    clock.timer.advance(100, 0);
    clock.timer.setPaused(true);
    for (int frame = 0; frame < 5; ++frame) {
        clock.now += 1000;
        // Five paused frames let 5000 ms of counter pass, and none of it reaches the time.
        clock.timer.advance(0, 0);
    }
    EXPECT_EQ(clock.timer.getTime(), 100);
    clock.timer.setPaused(false);
    clock.now += 10;
    clock.timer.advance(0, 0);
    // After resuming, only the 10 ms since then is counted: 100 + 10.
    EXPECT_EQ(clock.timer.getTime(), 110);
}

TEST(DemoTimer, SeekAndSetClampAtZeroAndWorkWhilePaused) {
    ManualClock clock;
    clock.timer.setPaused(true);
    clock.timer.setTime(500);
    clock.timer.addTime(-1000);
    EXPECT_EQ(clock.timer.getTime(), 0);
    clock.timer.addTime(2500);
    EXPECT_EQ(clock.timer.getTime(), 2500);
    clock.timer.setTime(-5);
    EXPECT_EQ(clock.timer.getTime(), 0);
}

TEST(DemoTimer, CounterWrapAroundAdvancesByTheTrueDifference) {
    ManualClock clock;
    clock.now = 0xFFFFFFF0u;
    // reset takes 0xFFFFFFF0 as the zero; the counter then wraps to 0x10, and the unsigned
    // difference is still 0x20.
    clock.timer.reset();
    clock.now += 0x20;  // wraps to 0x10
    clock.timer.advance(0, 0);
    EXPECT_EQ(clock.timer.getTime(), 0x20);
}

TEST(DemoTimer, ResetStartsOverFromNow) {
    ManualClock clock;
    clock.now += 700;
    clock.timer.advance(0, 0);
    clock.timer.setPaused(true);
    clock.now += 50;
    clock.timer.reset();
    EXPECT_EQ(clock.timer.getTime(), 0);
    EXPECT_FALSE(clock.timer.isPaused());
    clock.now += 20;
    clock.timer.advance(0, 0);
    EXPECT_EQ(clock.timer.getTime(), 20);
}
