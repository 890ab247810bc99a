// Follows the check's frames: each is drawn off screen at the check's size and read back one
// frame behind; the first pass feeds the flash check and the frame costs and keeps the frames
// of the text moments, the second pass (text hidden) keeps the same moments without their text.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "check/frame_costs.h"
#include "check/text_contrast.h"
#include "export/flash_check.h"
#include "core/frame_observer.h"
#include "gfx/gpu_timer.h"
#include "gfx/offscreen_target.h"
#include "gfx/pixel_readback.h"

namespace democheck {

class CheckRecorder : public democore::FrameObserver {
public:
    // Frames of width × height; false (with a log line) when the driver cannot read them back.
    [[nodiscard]] bool create(int width, int height);
    // The first pass measures everything; the second only keeps its moments' frames.
    void startPass(bool first, std::vector<int> momentTimes);
    // Before the frame's update: its CPU time counts from here.
    void markFrameStart();
    void beginFrame() override;
    void endFrame(int timeMs) override;
    // After the pass's last frame: the frames still in flight.
    void finishPass();
    // Whether every moment of this pass has been drawn.
    bool momentsDrawn() const { return lastDrawn_ >= lastMoment_; }

    const democore::FlashCheck& flashes() const { return flashes_; }
    const FrameCosts& costs() const { return costs_; }
    bool gpuTimed() const { return gpu_.available(); }
    int frames() const { return frames_; }
    // The demo time of the pass's last frame drawn; INT_MIN before the first.
    int lastDrawn() const { return lastDrawn_; }
    // The moment frames by the moment time they stand for.
    const std::map<int, RgbFrame>& withText() const { return withText_; }
    const std::map<int, RgbFrame>& withoutText() const { return withoutText_; }

    // Frees the GL objects while the context exists.
    void release();

private:
    void consume(const unsigned char* rgba, int timeMs);

    democore::OffscreenTarget target_;
    democore::PixelReadback readback_;
    democore::GpuTimer gpu_;
    democore::FlashCheck flashes_;
    FrameCosts costs_;
    bool first_ = true;
    std::vector<int> moments_;  // ascending, unique
    std::size_t nextMoment_ = 0;
    int lastMoment_ = 0;
    int lastDrawn_ = -1;
    int frames_ = 0;
    std::int64_t cpuStart_ = 0;
    std::map<int, RgbFrame> withText_;
    std::map<int, RgbFrame> withoutText_;
};

}  // namespace democheck
