// The loop region without a window: which marks make a span, where time lands when it goes
// round, and the clock going round with the music and counting the time the loop took back.
#include "core/loop_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/demo_timer.h"

using democore::DemoTimer;
using democore::LoopRegion;
using democore::TimeSpan;

namespace {

// The loop every test here goes round, a lap of 2000 ms; 12000 itself lies outside it, since time
// that reaches 12000 lands on 10000.
constexpr TimeSpan kSpan{10000, 12000};

// A timer on a hand-set millisecond counter, going round kSpan.
struct LoopingClock {
    // The demo time starts at startMs with the loop already set, so a startMs past 12000, as
    // 12500, gives a clock that plays on.
    explicit LoopingClock(int startMs) {
        timer.setTime(startMs);
        timer.setLoop(kSpan);
    }
    // One frame of `passed` ms, with no music to follow.
    int frame(int passed) {
        // The timer reads `now` through its clock function, so moving the counter here is what
        // makes `passed` ms go by on the next advance.
        now += static_cast<std::uint32_t>(passed);
        timer.advance(0, 0);
        return timer.getTime();
    }
    std::uint32_t now = 5000;
    // Declared after `now`, so the counter is set before the timer exists; the lambda captures
    // this, so the clock must stay where it was built.
    DemoTimer timer{[this] { return now; }};
};

}  // namespace

TEST(LoopRegion, GoesRoundOnlyWithBothMarksTheStartFirstAndLoopingOn) {
    struct Case {
        const char* what;
        std::optional<int> start, end;
        int toggles;
        std::optional<TimeSpan> span;
    } cases[] = {
        {"no marks", {}, {}, 0, {}},
        {"a start only", 10000, {}, 0, {}},
        {"an end only", {}, 12000, 0, {}},
        {"both, start first", 10000, 12000, 0, kSpan},
        {"from time 0", 0, 500, 0, TimeSpan{0, 500}},
        {"start on the end", 12000, 12000, 0, {}},
        {"start after the end", 12000, 10000, 0, {}},
        {"looping off", 10000, 12000, 1, {}},
        {"off and on again", 10000, 12000, 2, kSpan},
    };
    // A span comes only with both marks, the start strictly before the end, and an even number of
    // toggles; 0 is a valid start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopRegion region;
        if (c.start) region.markStart(*c.start);
        if (c.end) region.markEnd(*c.end);
        for (int i = 0; i < c.toggles; ++i) region.toggle();
        EXPECT_EQ(region.span(), c.span);
        EXPECT_EQ(region.start(), c.start);  // L never moves a mark
        EXPECT_EQ(region.end(), c.end);
    }
}

TEST(LoopRegion, MarksSetAgainMoveAndAWrongOrderMendedLoopsAgain) {
    LoopRegion region;
    region.markStart(10000);
    region.markEnd(12000);
    region.markStart(13000);  // now after the end: no span, both marks kept
    EXPECT_EQ(region.span(), std::nullopt);
    EXPECT_EQ(region.end(), 12000);
    // A new end past the moved start mends the order, and the span returns without a toggle.
    region.markEnd(15000);
    EXPECT_EQ(region.span(), (TimeSpan{13000, 15000}));
}

TEST(LoopRegion, TimeThatReachesTheEndGoesOnFromTheStartByItsOvershoot) {
    struct Case {
        const char* what;
        long long before, after, lands;
    } cases[] = {
        {"inside, not yet at the end", 11000, 11990, 11990},
        {"reaches the end exactly", 11990, 12000, 10000},
        {"overshoots the end", 11990, 12016, 10016},
        {"rests on the end, then moves", 12000, 12010, 10010},
        {"more than a lap in one frame", 11990, 16500, 10500},
        {"from before the start", 9000, 12500, 10500},
        {"already past the end plays on", 12001, 12500, 12500},
        {"standing still on the end", 12000, 12000, 12000},
        {"moved back", 11900, 11000, 11000},
    };
    // Worked: 11990 to 16500 passes 12000 by 4500, two whole laps and 500, so it lands on 10500; a
    // before of exactly 12000 still goes round, while one of 12001 plays on.
    for (const Case& c : cases) EXPECT_EQ(democore::goRound(kSpan, c.before, c.after), c.lands) << c.what;
}

TEST(LoopRegion, DifferencesCountTheShortWayRound) {
    struct Case {
        long long difference, around;
    } cases[] = {{0, 0}, {20, 20}, {-20, -20}, {1980, -20}, {-1980, 20}, {1000, 1000}, {1001, -999}, {4010, 10}};
    // Results lie within half a lap of zero: 1980 becomes -20, 4010 (two laps and 10) becomes 10,
    // and 1000 stays while 1001 becomes -999.
    for (const Case& c : cases) EXPECT_EQ(democore::shortWayRound(c.difference, 2000), c.around) << c.difference;
}

TEST(DemoTimerLoop, TheClockGoesRoundAndCountsTheTimeTakenBack) {
    LoopingClock clock(11950);
    EXPECT_EQ(clock.frame(40), 11990);
    // 11990 + 16 = 12006, which is 6 past the end, so it lands on 10006 and a lap of 2000 ms is
    // counted as taken back.
    EXPECT_EQ(clock.frame(16), 10006);
    EXPECT_EQ(clock.timer.loopedMs(), 2000);
    // Demo time plus the time taken back moves on as the counter does.
    EXPECT_EQ(clock.timer.getTime() + clock.timer.loopedMs(), 11950 + 56);
    // After a thousand frames of 7 ms, the sum of demo time and time taken back has grown by
    // exactly 7000.
    for (int i = 0; i < 1000; ++i) {
        const int t = clock.frame(7);
        ASSERT_GE(t, 10000);
        ASSERT_LT(t, 12000);
    }
    EXPECT_EQ(clock.timer.getTime() + clock.timer.loopedMs(), 11950 + 56 + 7000);

    // Without the loop it plays on past the old end.
    clock.timer.setLoop(std::nullopt);
    clock.timer.setTime(11990);
    EXPECT_EQ(clock.frame(20), 12010);
}

TEST(DemoTimerLoop, ASeekPastTheEndPlaysOnAndPausingHoldsTheClockInside) {
    LoopingClock clock(12500);
    EXPECT_EQ(clock.frame(100), 12600);
    clock.timer.setTime(11980);
    clock.timer.setPaused(true);
    // The 100 ms that pass while paused are not added; once unpaused, 11980 + 30 = 12010 goes
    // round to 10010.
    EXPECT_EQ(clock.frame(100), 11980);
    clock.timer.setPaused(false);
    EXPECT_EQ(clock.frame(30), 10010);
}

TEST(DemoTimerLoop, MusicThatWentRoundAMomentEarlierOrLaterIsNotChased) {
    struct Case {
        const char* what;
        int before, passed, music, expected;
        long long looped;
    } cases[] = {
        {"the music went round first", 11970, 16, 10005, 11986, 0},
        {"the clock went round first", 11990, 16, 11995, 10006, 2000},
        {"music far ahead round the loop: snap and count the lap", 11800, 16, 10100, 10100, 2000},
        {"music far behind inside the loop: snap back", 11000, 16, 10500, 10500, 0},
        {"music outside the loop: snap as always", 11000, 16, 15000, 15000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopingClock clock(c.before);
        // The counter is moved by hand rather than through frame, so that advance gets the case's
        // music position instead of 0.
        clock.now += static_cast<std::uint32_t>(c.passed);
        clock.timer.advance(c.music, 100000);
        // The clock alone would read before + 16. Music that went round a moment apart from the
        // clock is not followed, while a far music time is taken as the clock's time, with a lap
        // counted when that time is ahead round the loop.
        EXPECT_EQ(clock.timer.getTime(), c.expected);
        EXPECT_EQ(clock.timer.loopedMs(), c.looped);
    }
}
