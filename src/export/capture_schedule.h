// Which frames a capture run writes: every frame, or the first frame at or after each asked time.
#pragma once

#include <string>
#include <vector>

namespace democore {

class CaptureSchedule {
public:
    // Empty times: every frame is captured.
    explicit CaptureSchedule(std::vector<int> times = {});

    // Asked once per frame with the frame's demo time. A frame that reaches several pending
    // times is captured once and serves them all.
    bool shouldCapture(int timeMs);

private:
    std::vector<int> times_;  // ascending
    std::size_t next_ = 0;
};

// "DIR/frame_000042.png" for frame 42 of the run.
std::string captureFileName(const std::string& dir, int frameIndex);

}  // namespace democore
