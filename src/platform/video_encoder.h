// The video encoder: an ffmpeg child process that takes raw RGBA frames (rows bottom-up, as GL
// reads them) through a pipe and muxes them into one file with a stretch of the song, or with
// sound mixed while the frames are made, which comes through a second pipe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace platform {

enum class VideoContainer { Mp4, Matroska, WebM };

// .mp4, .mkv or .webm (any letter case); nothing for other names.
std::optional<VideoContainer> containerForFile(const std::string& path);

struct EncoderSettings {
    std::string outputPath;  // written exactly here, whatever its extension
    VideoContainer container = VideoContainer::Mp4;
    int width = 0;
    int height = 0;
    int fps = 60;
    int frameCount = 0;
    std::string songPath;  // empty: a silent soundtrack (unless the sound is live)
    int songStartMs = 0;
    // Live sound: interleaved 32-bit float frames handed over with writeSound; 0 rate: none.
    int liveSoundRate = 0;
    int liveSoundChannels = 2;
};

// The ffmpeg command line, program name first. The soundtrack is cut or padded with silence to
// exactly frameCount / fps seconds, so picture and sound end together. A frameCount of 0 leaves
// the length to the frames written (with live sound, which ends with them).
std::vector<std::string> encoderCommand(const EncoderSettings& settings);

// Whether the encoder program can be found on PATH.
bool encoderAvailable();

class VideoEncoder {
public:
    [[nodiscard]] bool start(const EncoderSettings& settings);
    // One frame of width × height × 4 bytes; false once the encoder has failed.
    [[nodiscard]] bool writeFrame(const unsigned char* rgba);
    // Live sound for the frames written so far and the next; does not wait for the encoder.
    [[nodiscard]] bool writeSound(const float* interleaved, std::size_t frames);
    // Waits for the file to be finished; true when the encoder succeeded.
    [[nodiscard]] bool finish();
    void abort() { process_.kill(); }

private:
    ChildProcess process_;
    std::size_t frameBytes_ = 0;
    std::size_t soundFrameBytes_ = 0;
};

}  // namespace platform
