/*
 * Records each check pass through the FrameObserver hooks. beginFrame points drawing at the
 * offscreen target and, on the first pass, starts a GPU timer query. endFrame records the CPU and
 * GPU cost and queues a read-back. The pixels arrive frames later in consume. startPass must run
 * before each pass, and finishPass after it to drain pending read-backs. consume feeds the flash
 * check on the first pass. It keeps one RGB frame per moment time, in withText_ on the first pass
 * and withoutText_ on the second.
 */
#include "check/check_recorder.h"

#include <algorithm>
#include <climits>

#include "platform/clock.h"

namespace democheck {

bool CheckRecorder::create(int width, int height) {
    // Both the target and the read-back are required; the GPU timer is optional.
    if (!target_.create(width, height) || !readback_.create(width, height)) return false;
    // Without timer queries the costs are the CPU's alone.
    (void)gpu_.create();
    return true;
}

void CheckRecorder::startPass(bool first, std::vector<int> momentTimes) {
    // Sorting and dropping duplicates keep moments_ ascending, which the single forward cursor in
    // consume relies on.
    std::sort(momentTimes.begin(), momentTimes.end());
    momentTimes.erase(std::unique(momentTimes.begin(), momentTimes.end()), momentTimes.end());
    first_ = first;
    moments_ = std::move(momentTimes);
    nextMoment_ = 0;
    // With no moments, lastMoment_ is INT_MIN, so momentsDrawn is true before any frame.
    lastMoment_ = moments_.empty() ? INT_MIN : moments_.back();
    lastDrawn_ = INT_MIN;
}

void CheckRecorder::markFrameStart() { cpuStart_ = platform::threadCpuMicroseconds(); }

void CheckRecorder::beginFrame() {
    target_.bindAsScreen();
    if (first_) gpu_.begin(0);
}

void CheckRecorder::endFrame(int timeMs) {
    if (first_) {
        // CPU time from markFrameStart to here, converted from microseconds to milliseconds.
        costs_.addCpu(timeMs, static_cast<double>(platform::threadCpuMicroseconds() - cpuStart_) / 1000.0);
        // The GPU result arrives later through the callback, still keyed by this frame's time
        // captured here.
        gpu_.end([this, timeMs](int, double ms) { costs_.addGpu(timeMs, ms); });
        ++frames_;
    }
    lastDrawn_ = timeMs;
    readback_.read(timeMs, [this](const unsigned char* rgba, int t) { consume(rgba, t); });
}

void CheckRecorder::finishPass() {
    readback_.flush([this](const unsigned char* rgba, int t) { consume(rgba, t); });
    if (first_) gpu_.flush([](int, double) {});
}

void CheckRecorder::consume(const unsigned char* rgba, int timeMs) {
    // A null read-back is skipped without recording anything.
    if (rgba == nullptr) return;
    const int width = readback_.width();
    const int height = readback_.height();
    if (first_) flashes_.addFrame(rgba, width, height, timeMs);
    // The first frame at or after each moment stands for it.
    if (nextMoment_ >= moments_.size() || timeMs < moments_[nextMoment_]) return;
    RgbFrame frame;
    frame.width = width;
    frame.height = height;
    frame.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    // GL's rows are bottom-up; the frame's top row first.
    for (int y = 0; y < height; ++y) {
        // Reads source row height-1-y at 4 bytes a pixel; alpha is dropped.
        const unsigned char* from = rgba + static_cast<std::size_t>(height - 1 - y) * width * 4;
        unsigned char* to = frame.rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    // One frame can stand for several moments. With moments at 100 and 120 ms and frames at 90 and
    // 125 ms, the 125 ms frame is stored under both.
    auto& frames = first_ ? withText_ : withoutText_;
    while (nextMoment_ < moments_.size() && moments_[nextMoment_] <= timeMs) frames[moments_[nextMoment_++]] = frame;
}

void CheckRecorder::release() {
    gpu_.release();
    readback_.release();
    target_.release();
}

}  // namespace democheck
