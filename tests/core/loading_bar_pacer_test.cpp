// When the start-up loading bar is drawn: only once it has visibly moved, at most about once per
// frame time (less often when showing it costs more), and always at its last step.
#include "core/loading_bar.h"

#include <gtest/gtest.h>

#include <cstdint>

using democore::LoadingBarPacer;

namespace {

struct Step {
    int done;
    int total;
    std::uint32_t nowMs;
    bool drawn;
};

void play(const std::vector<Step>& steps, LoadingBarPacer pacer = {}) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(pacer.shouldDraw(s.done, s.total, s.nowMs), s.drawn)
            << "step " << i << ": " << s.done << "/" << s.total << " at " << s.nowMs << " ms";
    }
}

}  // namespace

TEST(LoadingBarPacer, DrawsVisibleChangesAtMostOncePerFrameTimeAndAlwaysTheLastStep) {
    play({
        {0, 100, 1000, true},    // the first bar
        {0, 100, 1100, false},   // nothing moved
        {1, 100, 1005, false},   // moved, but within a frame time of the last one shown
        {2, 100, 1016, true},    // a frame time later
        {3, 100, 1017, false},
        {100, 100, 1018, true},  // the last step, however soon
        {100, 100, 1019, false}, // and only once
    });
}

TEST(LoadingBarPacer, ProgressTooSmallToSeeIsNotDrawn) {
    // 1/10000 and 2/10000 fill the same pixel with the same opacity.
    play({{1, 10000, 0, true}, {2, 10000, 500, false}, {50, 10000, 1000, true}});
}

TEST(LoadingBarPacer, NothingToShowWithoutAnnouncedSteps) { play({{0, 0, 0, false}, {3, 0, 100, false}}); }

TEST(LoadingBarPacer, FrameTimeIsMeasuredAcrossTheClocksWrap) {
    play({{1, 10, 0xFFFFFFF8u, true}, {2, 10, 0x00000002u, false}, {3, 10, 0x00000010u, true}});
}

TEST(LoadingBarPacer, ResetDrawsTheNextBarAgain) {
    LoadingBarPacer pacer;
    ASSERT_TRUE(pacer.shouldDraw(5, 10, 0));
    pacer.reset();
    EXPECT_TRUE(pacer.shouldDraw(5, 10, 1));
}

TEST(LoadingBarPacer, AFastStartUpOfManyFilesCostsTwoSwaps) {
    LoadingBarPacer pacer;
    int drawn = 0;
    for (int done = 0; done <= 111; ++done) drawn += pacer.shouldDraw(done, 111, 2000 + done / 30) ? 1 : 0;
    EXPECT_EQ(drawn, 2);
}

// A bar that took 10 ms to show waits 190 ms for the next; one that took a second, no longer than
// a quarter of a second; the last step is shown however soon.
TEST(LoadingBarPacer, ABarThatCostsMoreThanAFrameIsShownLessOften) {
    LoadingBarPacer pacer;
    ASSERT_TRUE(pacer.shouldDraw(1, 100, 1000));
    pacer.shownIn(10);
    EXPECT_FALSE(pacer.shouldDraw(2, 100, 1020));
    EXPECT_FALSE(pacer.shouldDraw(3, 100, 1189));
    EXPECT_TRUE(pacer.shouldDraw(4, 100, 1190));
    pacer.shownIn(1000);
    EXPECT_FALSE(pacer.shouldDraw(5, 100, 1439));
    EXPECT_TRUE(pacer.shouldDraw(6, 100, 1440));
    pacer.shownIn(0);  // cheap again: a frame time apart
    EXPECT_FALSE(pacer.shouldDraw(7, 100, 1455));
    EXPECT_TRUE(pacer.shouldDraw(8, 100, 1456));
    pacer.shownIn(50);
    EXPECT_TRUE(pacer.shouldDraw(100, 100, 1457));
}

// More steps done than announced: the full bar is shown once, and nothing after it.
TEST(LoadingBarPacer, StepsPastTheTotalShowNothingNew) {
    play({{9, 10, 0, true}, {10, 10, 100, true}, {11, 10, 200, false}, {14, 10, 300, false}});
    play({{9, 10, 0, true}, {12, 10, 1, true}, {13, 10, 100, false}});
}
