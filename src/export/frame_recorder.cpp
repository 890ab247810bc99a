#include "export/frame_recorder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/demo_system.h"
#include "base/log.h"
#include "export/video_export.h"
#include "platform/audio_system.h"

namespace democore {
namespace {

// Messages the user must see whether or not they read the log.
void tell(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    Log::line(message);
}

}  // namespace

FrameRecorder::FrameRecorder(const LaunchOptions& options, bool interactive)
    : path_(options.exportPath.value_or("")),
      shownPath_(exportPathShown(options)),
      interactive_(interactive),
      silent_(options.noSound),
      fps_(options.fps.value_or(0)),
      frameLimit_(options.frames.value_or(0)),
      flashCheck_(options.flashCheck) {
    if (exporting()) temporaryPath_ = temporaryExportPath(path_, static_cast<int>(getpid()));
    if (flashCheck_) flashes_ = std::make_unique<FlashCheck>();
}

FrameRecorder::~FrameRecorder() {
    // A run that ends without finish (it should not) still leaves no partial file.
    if (started_ && exporting()) discard();
    // The production and its sound systems are gone by now.
    if (exporting()) platform::AudioSystem::useDeviceOutput();
}

bool FrameRecorder::preflight() const {
    if (!exporting()) return true;
    const std::string problem = exportTargetProblem(path_, temporaryPath_, shownPath_);
    if (!problem.empty()) tell(problem);
    return problem.empty();
}

void FrameRecorder::prepareSound() const {
    if (!exporting()) return;
    if (!platform::AudioSystem::useOfflineOutput(kLiveSoundRate, kLiveSoundChannels))
        Log::line("the sound could not be taken off the audio device for the export");
}

bool FrameRecorder::start(const std::string& songPath, int startMs, std::optional<int> endMs, int screenWidth,
                          int screenHeight) {
    if (!enabled()) return true;
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    if (screenWidth <= 0 || screenHeight <= 0) {
        tell("cannot record frames: there is no window to render with");
        return false;
    }
    if (!target_.create(screenWidth, screenHeight) || !readback_.create(screenWidth, screenHeight)) {
        tell("cannot record frames at " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
             " with this graphics driver");
        return false;
    }
    started_ = true;
    began_ = lastProgress_ = std::chrono::steady_clock::now();
    if (!exporting()) return true;

    // A production without an end of its own (the poem disk) is recorded until --frames, or
    // until it ends itself (Escape in its menu).
    openEnded_ = !endMs && frameLimit_ <= 0;
    total_ = endMs ? framesBefore(startMs, *endMs, fps_, frameLimit_) : frameLimit_;
    if (!openEnded_ && total_ <= 0) {
        tell("cannot export: the production ends at " + std::to_string(endMs.value_or(0)) +
             " ms, before the start at " + std::to_string(startMs) + " ms");
        return false;
    }
    platform::EncoderSettings settings;
    settings.outputPath = temporaryPath_;
    settings.container = *platform::containerForFile(path_);
    settings.width = screenWidth;
    settings.height = screenHeight;
    settings.fps = fps_;
    settings.frameCount = total_;
    settings.songStartMs = startMs;
    std::error_code error;
    if (interactive_) {
        // With --no-sound the production plays silently, and so does its video.
        settings.liveSoundRate = kLiveSoundRate;
        settings.liveSoundChannels = kLiveSoundChannels;
        Log::line("the video's soundtrack is the sound the production plays, mixed frame by frame");
    } else if (silent_) {
        Log::line("sound is off (--no-sound): the video gets a silent soundtrack");
    } else if (std::filesystem::is_regular_file(songPath, error)) {
        settings.songPath = songPath;
    } else {
        Log::line("no song at ", songPath, ": the video gets a silent soundtrack");
    }
    if (!encoder_.start(settings)) {
        tell("cannot export: ffmpeg could not be started");
        return false;
    }
    terminal_ = isatty(STDERR_FILENO) != 0;
    // Developer keys (time, pause) must not change what the video shows; Escape still cancels.
    // The poem disk's keys are its reader's, and reach it only in developer mode.
    if (!interactive_) DemoSystem::instance().setDeveloperMode(false);
    if (openEnded_) {
        Log::line("exporting at ", fps_, " fps, ", screenWidth, "x", screenHeight, " to ", shownPath_,
                  " until the production ends");
    } else {
        Log::line("exporting ", total_, " frames at ", fps_, " fps, ", screenWidth, "x", screenHeight, " to ",
                  shownPath_);
    }
    return true;
}

void FrameRecorder::beginFrame() {
    if (started_) target_.bindAsScreen();
}

void FrameRecorder::endFrame(int timeMs) {
    if (!started_ || failed_) return;
    // The loop draws one frame past the last one of the video; it belongs to neither output.
    if (exporting() && !openEnded_ && drawn_ >= total_) return;
    if (exporting() && interactive_) recordSound(drawn_);
    ++drawn_;
    readback_.read(timeMs, [this](const unsigned char* rgba, int t) { consume(rgba, t); });
    // Exports run without a preview so nothing but the encoder competes with the rendering.
    if (!exporting()) target_.showInWindow(screenWidth_, screenHeight_);
}

void FrameRecorder::consume(const unsigned char* rgba, int timeMs) {
    if (rgba == nullptr) return fail("export failed: a frame could not be read back from the graphics driver");
    if (flashes_) flashes_->addFrame(rgba, readback_.width(), readback_.height(), timeMs);
    if (!exporting() || failed_) return;
    if (!encoder_.writeFrame(rgba)) return fail("export failed: ffmpeg stopped taking frames (see its message above)");
    ++delivered_;
    reportProgress();
}

void FrameRecorder::recordSound(int frame) {
    const long long first = soundFramesBefore(frame, fps_, kLiveSoundRate);
    const auto count = static_cast<int>(soundFramesBefore(frame + 1LL, fps_, kLiveSoundRate) - first);
    sound_.resize(static_cast<std::size_t>(count) * kLiveSoundChannels);
    platform::AudioSystem::renderOfflineOutput(sound_.data(), count);
    if (!encoder_.writeSound(sound_.data(), static_cast<std::size_t>(count)))
        fail("export failed: ffmpeg stopped taking the sound (see its message above)");
}

void FrameRecorder::reportProgress() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - began_).count();
    const double rate = seconds > 0.0 ? delivered_ / seconds : 0.0;
    // Open-ended: a line for every ten seconds of video.
    const int tenth = openEnded_ ? delivered_ / (fps_ * 10) : delivered_ * 10 / total_;
    if (terminal_) {
        // In place, a few times a second, and always at the end.
        if ((openEnded_ || delivered_ < total_) && now - lastProgress_ < std::chrono::milliseconds(200)) return;
        lastProgress_ = now;
        std::fprintf(stderr, "\r%s   ", progressText(delivered_, total_, rate).c_str());
        if (!openEnded_ && delivered_ == total_) std::fputc('\n', stderr);
    } else if (tenth > lastTenth_) {
        lastTenth_ = tenth;
        std::fprintf(stderr, "%s\n", progressText(delivered_, total_, rate).c_str());
    }
    std::fflush(stderr);
}

void FrameRecorder::fail(const std::string& message) {
    if (failed_) return;
    failed_ = true;
    if (terminal_) std::fputc('\n', stderr);
    tell(message);
}

void FrameRecorder::discard() {
    encoder_.abort();
    std::error_code error;
    std::filesystem::remove(temporaryPath_, error);
}

int FrameRecorder::finish(int exitCode, bool productionEnded) {
    if (!started_) return exitCode;
    if (!failed_) readback_.flush([this](const unsigned char* rgba, int t) { consume(rgba, t); });
    // The window and its GL context go before this object does.
    readback_.release();
    target_.release();
    if (flashes_) {
        for (const std::string& line : flashSummary(flashes_->failures(), flashes_->frames())) tell(line);
    }
    started_ = false;
    if (!exporting()) return exitCode;

    if (openEnded_ && terminal_) std::fputc('\n', stderr);
    // An interactive production may end itself before --frames (a tour that ends in its menu):
    // its video ends there, sound and all.
    const bool complete = (interactive_ && productionEnded) || (!openEnded_ && delivered_ >= total_);
    if (!failed_ && !complete) {
        if (terminal_ && !openEnded_) std::fputc('\n', stderr);
        const std::string of = openEnded_ ? "" : " of " + std::to_string(total_);
        tell("export cancelled after " + std::to_string(delivered_) + of + " frames: no file written");
        failed_ = true;
    }
    if (failed_) {
        discard();
        return exitCode != 0 ? exitCode : 1;
    }
    if (!encoder_.finish()) {
        discard();
        tell("export failed: ffmpeg could not complete " + shownPath_ + " (see its message above)");
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath_, path_, error);
    if (error) {
        discard();
        tell("export failed: could not move the video to " + shownPath_ + ": " + error.message());
        return 1;
    }
    tell("exported " + std::to_string(delivered_) + " frames to " + shownPath_);
    return exitCode;
}

}  // namespace democore
