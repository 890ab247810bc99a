// Background work at a lower priority than the frame loop, so it takes only time the frames leave.
#pragma once

namespace platform {

// Gives the calling thread a lower scheduling priority (a nice value of 10); quietly does nothing
// where the system refuses.
void lowerThisThreadPriority();

}  // namespace platform
