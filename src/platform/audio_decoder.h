// Decodes a sound file held in memory with libsndfile, a block at a time, so a song costs its
// compressed size in memory and a seek is a decoder seek rather than a full decode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_result.h"

struct sf_private_tag;

namespace platform {

// The file bytes of one sound and the format found in them; shared by every channel playing it.
struct SoundData {
    std::vector<std::uint8_t> bytes;
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
};

// Checks that the bytes hold a complete, readable sound and fills in its format.
[[nodiscard]] AudioResult probeSound(SoundData& data);

// One read position in a sound; each playing channel has its own.
class Decoder {
public:
    [[nodiscard]] static AudioResult open(std::shared_ptr<const SoundData> data, std::unique_ptr<Decoder>& decoder);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    [[nodiscard]] bool seek(std::int64_t frame);
    // Reads up to `frames` frames as left/right pairs (mono is doubled, channels past two are
    // dropped); returns the number read, less than asked at the end or on a decoding error.
    std::int64_t readStereo(float* out, std::int64_t frames);

    // The format as the file announces it; frames is INT64_MAX when the end is unknown.
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t announcedFrames() const { return frames_; }
    // True when the container's data runs past the end of the bytes.
    bool dataChunkCut() const;

    static constexpr int kBlockFrames = 1024;

    struct Source {
        const std::uint8_t* bytes;
        std::int64_t size;
        std::int64_t position;
        std::vector<std::int64_t> tagChunks;  // where a WAVE file's "LIST" chunks begin
    };

private:
    Decoder() = default;

    std::shared_ptr<const SoundData> data_;
    Source source_{};
    sf_private_tag* file_ = nullptr;
    std::vector<float> scratch_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace platform
