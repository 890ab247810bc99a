// Ctrl+C and SIGTERM are noted for the frame loop, and a second one ends the process at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/stop_signals.h"

namespace {

TEST(StopSignals, TheFirstIsNotedAndTheSecondEndsTheProcess) {
    for (const int first : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(platform::signalName(first));
        EXPECT_EXIT(
            {
                platform::catchStopSignals();
                if (platform::caughtStopSignal() != 0) _exit(10);
                raise(first);
                // Still here: the signal only waits for the frame loop.
                if (platform::caughtStopSignal() != first) _exit(11);
                raise(first == SIGINT ? SIGTERM : SIGINT);
                _exit(12);
            },
            testing::KilledBySignal(first == SIGINT ? SIGTERM : SIGINT), "");
    }
}

}  // namespace
