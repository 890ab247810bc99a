/*
 * Decodes a whole song file into one mono float vector. decodeSongFile reads the file's bytes,
 * probes them and opens a decoder, then drives readMonoBlocks. That function pulls stereo blocks,
 * averages each frame's two channels and hands each block to a callback that appends it. The stop
 * token is checked between blocks, so a caller can abandon decoding.
 */
#include "core/song_samples.h"

#include <memory>

#include "base/binary_file.h"
#include "platform/audio_decoder.h"

namespace democore {

std::int64_t readMonoBlocks(platform::Decoder& decoder, const std::function<void(const float*, std::size_t)>& use,
                            const std::stop_token& stop) {
    constexpr std::int64_t kBlockFrames = platform::Decoder::kBlockFrames;
    // stereo holds interleaved left/right pairs, two floats per frame; mono is reused for every
    // block, so the callback must copy what it keeps.
    std::vector<float> stereo(2 * kBlockFrames), mono(kBlockFrames);
    std::int64_t total = 0;
    while (!stop.stop_requested()) {
        const std::int64_t frames = decoder.readStereo(stereo.data(), kBlockFrames);
        if (frames <= 0) break;
        for (std::int64_t i = 0; i < frames; ++i)
            mono[static_cast<std::size_t>(i)] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
        use(mono.data(), static_cast<std::size_t>(frames));
        total += frames;
        // A block shorter than asked is taken as the end, which saves one more read that would
        // return 0.
        if (frames < kBlockFrames) break;
    }
    return total;
}

std::optional<SongSamples> decodeSongFile(const std::string& path, std::string& problem, const std::stop_token& stop) {
    auto data = std::make_shared<platform::SoundData>();
    if (!readFileBytes(path, data->bytes)) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    std::unique_ptr<platform::Decoder> decoder;
    platform::AudioResult result = platform::probeSound(*data);
    if (result == platform::AudioResult::ok) result = platform::Decoder::open(data, decoder);
    if (result != platform::AudioResult::ok) {
        problem = path + " cannot be decoded: " + platform::audioResultText(result);
        return std::nullopt;
    }
    SongSamples song;
    song.sampleRate = decoder->sampleRate();
    // Reserves only when the sound data reports a positive frame count; otherwise the vector grows
    // as blocks arrive.
    if (data->frames > 0 && data->frames < INT64_MAX) song.mono.reserve(static_cast<std::size_t>(data->frames));
    readMonoBlocks(*decoder, [&song](const float* mono, std::size_t count) { song.mono.insert(song.mono.end(), mono, mono + count); },
                   stop);
    // A stop during decoding yields nothing rather than a truncated song.
    if (stop.stop_requested()) {
        problem = "stopped";
        return std::nullopt;
    }
    return song;
}

}  // namespace democore
