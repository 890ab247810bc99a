// libFuzzer target: any bytes as the song file, probed and decoded through the audio layer's
// decoder with a seek, as the player does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto sound = std::make_shared<platform::SoundData>();
    sound->bytes.assign(data, data + size);
    if (platform::probeSound(*sound) != platform::AudioResult::ok) return 0;
    std::unique_ptr<platform::Decoder> decoder;
    if (platform::Decoder::open(sound, decoder) != platform::AudioResult::ok) return 0;
    std::vector<float> block(static_cast<std::size_t>(platform::Decoder::kBlockFrames) * 2);
    for (int i = 0; i < 8 && decoder->readStereo(block.data(), platform::Decoder::kBlockFrames) > 0; ++i) {
    }
    if (decoder->seek(sound->frames / 2)) (void)decoder->readStereo(block.data(), platform::Decoder::kBlockFrames);
    return 0;
}
