// What a stepped run records of its frames: a video with the soundtrack (--export) and the
// photosensitive flash check (--flash-check). Frames are drawn into an off-screen framebuffer
// and read back one frame behind, so the GPU never waits for the reading.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/frame_observer.h"
#include "export/flash_check.h"
#include "gfx/offscreen_target.h"
#include "gfx/pixel_readback.h"
#include "platform/video_encoder.h"

namespace democore {

class FrameRecorder : public FrameObserver {
public:
    // An interactive production (the poem disk) is driven by its reader's keys and chooses its
    // own music: its export keeps the keys, so recorded input can tour it, and its soundtrack is
    // the sound it plays, mixed offline frame by frame. Other productions play by themselves:
    // the developer keys are off and the soundtrack is their song from the start time.
    explicit FrameRecorder(const LaunchOptions& options, bool interactive = false);
    ~FrameRecorder() override;

    bool enabled() const { return exporting() || flashCheck_; }
    bool exporting() const { return !path_.empty(); }

    // Before anything loads: what can be checked without rendering. A message has been given
    // when it returns false.
    [[nodiscard]] bool preflight() const;
    // Before the production is made: an export mixes its sound offline, never on the speakers.
    void prepareSound() const;
    // Once the production is loaded and at its start: the framebuffer, the reading and the
    // encoder. The song's file may be missing (a silent soundtrack then); an interactive
    // production's song path is not used. A message has been given when it returns false.
    // endMs: where the production ends; none for one without an end of its own (recorded
    // until --frames, or until it ends itself).
    [[nodiscard]] bool start(const std::string& songPath, int startMs, std::optional<int> endMs, int screenWidth,
                             int screenHeight);

    // Around the production's drawing of each frame.
    void beginFrame() override;
    void endFrame(int timeMs) override;
    // The encoder stopped taking frames; the run should end.
    bool failed() const { return failed_; }

    // After the last frame: completes or discards the video and reports the flash check.
    // productionEnded: the production itself ended the run (not a quit or Escape from outside);
    // an open-ended export is complete only then. Returns the run's exit code (non-zero when an
    // export did not complete).
    int finish(int exitCode, bool productionEnded = false);

private:
    void consume(const unsigned char* rgba, int timeMs);
    // The live soundtrack of video frame `frame`, mixed now that the frame's update has run.
    void recordSound(int frame);
    void reportProgress();
    void fail(const std::string& message);
    void discard();

    std::string path_;
    std::string shownPath_;  // path_ as the user finds it from where they started
    std::string temporaryPath_;
    bool interactive_ = false;
    bool silent_ = false;  // --no-sound: the video's soundtrack is silent
    std::vector<float> sound_;
    int fps_ = 0;
    int frameLimit_ = 0;
    bool flashCheck_ = false;

    OffscreenTarget target_;
    PixelReadback readback_;
    platform::VideoEncoder encoder_;
    std::unique_ptr<FlashCheck> flashes_;
    bool started_ = false;
    bool failed_ = false;
    bool openEnded_ = false;  // the video ends when the production does
    int total_ = 0;      // frames the video holds when complete (0 while open-ended)
    int drawn_ = 0;      // frames handed to the reading
    int delivered_ = 0;  // frames handed to the encoder
    int screenWidth_ = 0;
    int screenHeight_ = 0;

    bool terminal_ = false;
    int lastTenth_ = 0;
    std::chrono::steady_clock::time_point began_;
    std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace democore
