// The video encoder: an ffmpeg child process that takes raw RGBA frames (rows bottom-up, as GL
// reads them) through a pipe and muxes them into one file with a stretch of the song. Sound mixed
// while the frames are made cannot come through a second pipe: ffmpeg reads seconds of it ahead
// before it takes the next frame, and it does not exist yet. It goes to a file beside the
// output instead and joins the pictures once they are all encoded.
#pragma once

#include <fstream>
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

// The ffmpeg command line that takes the frames, program name first. The soundtrack is cut or
// padded with silence to exactly frameCount / fps seconds, so picture and sound end together. A
// frameCount of 0 leaves the length to the frames written. With live sound it encodes the
// pictures alone, to livePicturePath.
std::vector<std::string> encoderCommand(const EncoderSettings& settings);
// Live sound: the command that joins the encoded pictures and the sound written to
// liveSoundPath into the output file; both intermediate files sit beside it, hidden.
std::vector<std::string> soundJoinCommand(const EncoderSettings& settings);
std::string livePicturePath(const EncoderSettings& settings);
std::string liveSoundPath(const EncoderSettings& settings);

// Whether the encoder program can be found on PATH.
bool encoderAvailable();

class VideoEncoder {
public:
    [[nodiscard]] bool start(const EncoderSettings& settings);
    // One frame of width × height × 4 bytes; false once the encoder has failed.
    [[nodiscard]] bool writeFrame(const unsigned char* rgba);
    // Live sound for the frames written so far and the next.
    [[nodiscard]] bool writeSound(const float* interleaved, std::size_t frames);
    // Waits for the file to be finished (live sound joined in); true when the encoder succeeded.
    [[nodiscard]] bool finish();
    // Stops the encoder at once and removes the intermediate files; the output is the caller's.
    void abort();

private:
    void removeIntermediates() const;

    EncoderSettings settings_;
    ChildProcess process_;
    std::ofstream sound_;
    std::size_t frameBytes_ = 0;
    std::size_t soundFrameBytes_ = 0;
};

}  // namespace platform
