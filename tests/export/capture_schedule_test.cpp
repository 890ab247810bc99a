/*
 * Checks when a capture happens: with no times every frame is captured, and with times each one is
 * met once, by the first frame at or after it, even when one frame meets several.
 */
#include "export/capture_schedule.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(CaptureSchedule, WithoutTimesEveryFrameIsCaptured) {
    CaptureSchedule schedule;
    // Repeated and backward times are all captured when no times are given.
    for (int t : {0, 0, 16, 5000, 10}) EXPECT_TRUE(schedule.shouldCapture(t));
}

TEST(CaptureSchedule, CapturesTheFirstFrameAtOrAfterEachTimeOnce) {
    CaptureSchedule schedule({100, 250, 260, 1000});
    const struct {
        int frameTime;
        bool captured;
    } frames[] = {
        {0, false},   {99, false},   {100, true},  // exactly at a time
        {120, false}, {240, false},  {300, true},  // one frame serves 250 and 260
        {310, false}, {200, false},                // going back does not re-arm
        {5000, true}, {6000, false},
    };
    for (const auto& f : frames) EXPECT_EQ(schedule.shouldCapture(f.frameTime), f.captured) << f.frameTime;
}

TEST(CaptureSchedule, FileNamesAreNumberedByFrame) {
    // The frame number is padded to six digits under the folder.
    EXPECT_EQ(captureFileName("shots", 0), "shots/frame_000000.png");
    EXPECT_EQ(captureFileName("a/b", 123456), "a/b/frame_123456.png");
}
