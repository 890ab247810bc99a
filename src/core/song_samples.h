// A song decoded whole as one mono stream (the mean of its left and right), for reading what
// sounds at any moment without the audio device: the music signals and the song's analysis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace platform {
class Decoder;
}

namespace democore {

struct SongSamples {
    int sampleRate = 0;
    std::vector<float> mono;
};

// Reads the decoder to its end in blocks of mono samples, handing each to `use`; a stop request
// ends early. The number of samples read.
std::int64_t readMonoBlocks(platform::Decoder& decoder, const std::function<void(const float*, std::size_t)>& use,
                            const std::stop_token& stop = {});

// The song in a file; nothing, with `problem` saying why, when it cannot be read or decoded.
std::optional<SongSamples> decodeSongFile(const std::string& path, std::string& problem, const std::stop_token& stop = {});

}  // namespace democore
