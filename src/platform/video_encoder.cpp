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
std::vector<std::string> pictureCodec(VideoContainer container) {
    if (container == VideoContainer::WebM)
        return {"-c:v", "libvpx-vp9", "-crf", "30", "-b:v", "0", "-row-mt", "1", "-pix_fmt", "yuv420p"};
    return {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p"};
}

std::vector<std::string> soundCodec(VideoContainer container) {
    switch (container) {
        case VideoContainer::Mp4:
            return {"-c:a", "aac", "-b:a", "192k"};
        case VideoContainer::Matroska:
            return {"-c:a", "flac"};
        case VideoContainer::WebM:
            return {"-c:a", "libopus", "-b:a", "160k"};
    }
    return {};
}

std::vector<std::string> containerFormat(VideoContainer container) {
    switch (container) {
        case VideoContainer::Mp4:
            return {"-movflags", "+faststart", "-f", "mp4"};
        case VideoContainer::Matroska:
            return {"-f", "matroska"};
        case VideoContainer::WebM:
            return {"-f", "webm"};
    }
    return {};
}

void append(std::vector<std::string>& args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
}

std::vector<std::string> commandStart() { return {kProgram, "-hide_banner", "-loglevel", "error", "-nostats", "-y"}; }

// "-t SECONDS" cutting to the frames' length, or nothing when the frames decide it.
std::vector<std::string> lengthCut(const EncoderSettings& s) {
    if (s.frameCount <= 0) return {};
    return {"-t", seconds(s.frameCount, s.fps)};
}

// Beside the hidden temporary output: "./.v.mkv.7.part" gives "./.v.mkv.7.<what>.part".
std::string intermediatePath(const std::string& outputPath, const std::string& what) {
    const std::string suffix = ".part";
    const bool part = outputPath.size() >= suffix.size() &&
                      outputPath.compare(outputPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (part ? outputPath.substr(0, outputPath.size() - suffix.size()) : outputPath) + "." + what + suffix;
}

}  // namespace

std::optional<VideoContainer> containerForFile(const std::string& path) {
    const std::string extension = lower(std::filesystem::path(path).extension().string());
    if (extension == ".mp4") return VideoContainer::Mp4;
    if (extension == ".mkv") return VideoContainer::Matroska;
    if (extension == ".webm") return VideoContainer::WebM;
    return std::nullopt;
}

std::string livePicturePath(const EncoderSettings& s) { return intermediatePath(s.outputPath, "picture"); }
std::string liveSoundPath(const EncoderSettings& s) { return intermediatePath(s.outputPath, "sound"); }

std::vector<std::string> encoderCommand(const EncoderSettings& s) {
    std::vector<std::string> args = commandStart();
    // The frames, exactly as the pipe delivers them.
    append(args, {"-f", "rawvideo", "-pix_fmt", "rgba", "-s", std::to_string(s.width) + "x" + std::to_string(s.height),
                  "-framerate", std::to_string(s.fps), "-i", "pipe:0"});
    const bool live = s.liveSoundRate > 0;
    if (live) {
        // The pictures alone first; the sound, mixed while they are made, joins them at the end.
        append(args, {"-map", "0:v:0", "-vf", "vflip"});
        append(args, lengthCut(s));
        append(args, pictureCodec(s.container));
        append(args, {"-f", "matroska", livePicturePath(s)});
        return args;
    }
    if (s.songPath.empty()) {
        append(args, {"-f", "lavfi", "-i", "anullsrc=channel_layout=stereo:sample_rate=48000"});
    } else {
        // Seeking on the input decodes up to the start, so sound begins at the first frame's time.
        append(args, {"-ss", seconds(s.songStartMs, 1000), "-i", s.songPath});
    }
    // GL rows run bottom-up.
    append(args, {"-map", "0:v:0", "-map", "1:a:0", "-vf", "vflip"});
    // A song that ends early is padded with silence up to the last frame.
    if (s.frameCount > 0) append(args, {"-af", "apad"});
    append(args, lengthCut(s));
    append(args, pictureCodec(s.container));
    append(args, soundCodec(s.container));
    append(args, containerFormat(s.container));
    args.push_back(s.outputPath);
    return args;
}

std::vector<std::string> soundJoinCommand(const EncoderSettings& s) {
    std::vector<std::string> args = commandStart();
    const char* format = std::endian::native == std::endian::little ? "f32le" : "f32be";
    append(args, {"-i", livePicturePath(s), "-f", format, "-ar", std::to_string(s.liveSoundRate), "-ac",
                  std::to_string(s.liveSoundChannels), "-i", liveSoundPath(s), "-map", "0:v:0", "-map", "1:a:0", "-c:v",
                  "copy"});
    append(args, lengthCut(s));
    append(args, soundCodec(s.container));
    append(args, containerFormat(s.container));
    args.push_back(s.outputPath);
    return args;
}

bool encoderAvailable() { return !findOnPath(kProgram).empty(); }

bool VideoEncoder::start(const EncoderSettings& settings) {
    settings_ = settings;
    frameBytes_ = static_cast<std::size_t>(settings.width) * static_cast<std::size_t>(settings.height) * 4;
    const bool live = settings.liveSoundRate > 0;
    soundFrameBytes_ = live ? static_cast<std::size_t>(settings.liveSoundChannels) * sizeof(float) : 0;
    if (live) {
        sound_.open(liveSoundPath(settings), std::ios::binary | std::ios::trunc);
        if (!sound_) return false;
    }
    if (process_.start(encoderCommand(settings))) return true;
    abort();  // no sound file left behind for an export that never began
    return false;
}

bool VideoEncoder::writeFrame(const unsigned char* rgba) { return process_.write(rgba, frameBytes_); }

bool VideoEncoder::writeSound(const float* interleaved, std::size_t frames) {
    if (soundFrameBytes_ == 0 || !sound_) return false;
    sound_.write(reinterpret_cast<const char*>(interleaved), static_cast<std::streamsize>(frames * soundFrameBytes_));
    return static_cast<bool>(sound_);
}

bool VideoEncoder::finish() {
    bool done = process_.finish() == 0;
    if (soundFrameBytes_ > 0) {
        sound_.close();
        done = done && !sound_.fail();
        if (done) {
            ChildProcess join;
            done = join.start(soundJoinCommand(settings_)) && join.finish() == 0;
        }
        removeIntermediates();
    }
    return done;
}

void VideoEncoder::abort() {
    process_.kill();
    if (soundFrameBytes_ > 0) {
        sound_.close();
        removeIntermediates();
    }
}

void VideoEncoder::removeIntermediates() const {
    std::error_code error;
    std::filesystem::remove(livePicturePath(settings_), error);
    std::filesystem::remove(liveSoundPath(settings_), error);
}

}  // namespace platform
