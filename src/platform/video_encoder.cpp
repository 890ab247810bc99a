#include "platform/video_encoder.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace platform {
namespace {

const char* const kProgram = "ffmpeg";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Seconds with microsecond digits, rounded up so a cut at this time keeps the last frame.
std::string seconds(long long numerator, long long denominator) {
    const long long micros = (numerator * 1000000 + denominator - 1) / denominator;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", micros / 1000000, micros % 1000000);
    return text;
}

// A fast preset at a low constant rate factor: near-lossless pictures while the encoder takes
// little of the CPU the rendering needs.
std::vector<std::string> codecArguments(VideoContainer container) {
    switch (container) {
        case VideoContainer::Mp4:
            return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
                    "-c:a", "aac",     "-b:a",    "192k",   "-movflags", "+faststart", "-f", "mp4"};
        case VideoContainer::Matroska:
            return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
                    "-c:a", "flac",    "-f",      "matroska"};
        case VideoContainer::WebM:
            return {"-c:v", "libvpx-vp9", "-crf", "30",      "-b:v", "0",   "-row-mt", "1", "-pix_fmt",
                    "yuv420p", "-c:a",    "libopus", "-b:a", "160k", "-f", "webm"};
    }
    return {};
}

}  // namespace

std::optional<VideoContainer> containerForFile(const std::string& path) {
    const std::string extension = lower(std::filesystem::path(path).extension().string());
    if (extension == ".mp4") return VideoContainer::Mp4;
    if (extension == ".mkv") return VideoContainer::Matroska;
    if (extension == ".webm") return VideoContainer::WebM;
    return std::nullopt;
}

std::vector<std::string> encoderCommand(const EncoderSettings& s) {
    std::vector<std::string> args = {kProgram, "-hide_banner", "-loglevel", "error", "-nostats", "-y",
                                     // The frames, exactly as the pipe delivers them.
                                     "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
                                     std::to_string(s.width) + "x" + std::to_string(s.height), "-framerate",
                                     std::to_string(s.fps), "-i", "pipe:0"};
    if (s.liveSoundRate > 0) {
        // The sound arrives as it is mixed, in step with the frames, on the child's descriptor 3.
        const char* format = std::endian::native == std::endian::little ? "f32le" : "f32be";
        args.insert(args.end(), {"-f", format, "-ar", std::to_string(s.liveSoundRate), "-ac",
                                 std::to_string(s.liveSoundChannels), "-i", "pipe:3"});
    } else if (s.songPath.empty()) {
        args.insert(args.end(), {"-f", "lavfi", "-i", "anullsrc=channel_layout=stereo:sample_rate=48000"});
    } else {
        // Seeking on the input decodes up to the start, so sound begins at the first frame's time.
        args.insert(args.end(), {"-ss", seconds(s.songStartMs, 1000), "-i", s.songPath});
    }
    args.insert(args.end(), {"-map", "0:v:0", "-map", "1:a:0",
                             // GL rows run bottom-up.
                             "-vf", "vflip"});
    if (s.frameCount > 0) {
        // A song that ends early is padded with silence up to the last frame; live sound comes
        // in step with the frames and ends with them.
        if (s.liveSoundRate == 0) args.insert(args.end(), {"-af", "apad"});
        args.insert(args.end(), {"-t", seconds(s.frameCount, s.fps)});
    }
    const std::vector<std::string> codecs = codecArguments(s.container);
    args.insert(args.end(), codecs.begin(), codecs.end());
    args.push_back(s.outputPath);
    return args;
}

bool encoderAvailable() { return !findOnPath(kProgram).empty(); }

bool VideoEncoder::start(const EncoderSettings& settings) {
    frameBytes_ = static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height) * 4;
    const bool live = settings.liveSoundRate > 0;
    soundFrameBytes_ = live ? static_cast<std::size_t>(settings.liveSoundChannels) * sizeof(float) : 0;
    return process_.start(encoderCommand(settings), live ? 2 : 1);
}

bool VideoEncoder::writeFrame(const unsigned char* rgba) { return process_.write(rgba, frameBytes_); }

bool VideoEncoder::writeSound(const float* interleaved, std::size_t frames) {
    if (soundFrameBytes_ == 0) return false;
    return process_.queue(1, interleaved, frames * soundFrameBytes_);
}

bool VideoEncoder::finish() { return process_.finish() == 0; }

}  // namespace platform
