/*
 * Decides per frame whether a capture run writes it, and names the written files.
 */
#include "export/capture_schedule.h"

#include <algorithm>
#include <cstdio>

namespace democore {

CaptureSchedule::CaptureSchedule(std::vector<int> times) : times_(std::move(times)) {
    std::sort(times_.begin(), times_.end());
}

bool CaptureSchedule::shouldCapture(int timeMs) {
    if (times_.empty()) return true;
    bool reached = false;
    // Every pending time up to the frame is used up at once; e.g. times 100 and 110 with frames at
    // 90 and 120 capture only the frame at 120.
    while (next_ < times_.size() && times_[next_] <= timeMs) {
        reached = true;
        ++next_;
    }
    return reached;
}

std::string captureFileName(const std::string& dir, int frameIndex) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frameIndex);
    return dir + "/" + name;
}

}  // namespace democore
