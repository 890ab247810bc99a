// Mixes the playing channels of one audio system into an output buffer. The audio device's
// thread calls mixInto(); everything else comes from the main thread. The lock inside guards
// the channels between the two, and nothing outside the audio layer ever sees a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_decoder.h"
#include "platform/audio_result.h"

namespace platform {

// Names one use of a channel slot; it goes stale once that channel is stopped.
struct ChannelId {
    int index = -1;
    std::uint32_t generation = 0;
};

class Mixer {
public:
    Mixer(int outputRate, int outputChannels, int maxChannels);
    ~Mixer();

    // Fills `frames` interleaved frames of the output format; silence where nothing plays.
    void mix(float* out, int frames);
    // Adds this mixer's channels to `out` without clipping: several systems share one device.
    void mixInto(float* out, int frames);

    [[nodiscard]] AudioResult start(std::shared_ptr<const SoundData> data, bool paused, ChannelId& id);
    [[nodiscard]] AudioResult stop(ChannelId id);
    [[nodiscard]] AudioResult setPaused(ChannelId id, bool paused);
    [[nodiscard]] AudioResult getPaused(ChannelId id, bool& paused);
    // A linear gain, clamped to 0..1.
    [[nodiscard]] AudioResult setVolume(ChannelId id, float volume);
    [[nodiscard]] AudioResult getVolume(ChannelId id, float& volume);
    // Milliseconds of the sound mixed so far; stays at the end once the sound has run out.
    [[nodiscard]] AudioResult getPosition(ChannelId id, unsigned& ms);
    [[nodiscard]] AudioResult setPosition(ChannelId id, unsigned ms);
    // False once the channel has reached the end of its sound (the channel itself stays valid).
    [[nodiscard]] AudioResult isPlaying(ChannelId id, bool& playing);
    // Stops every channel that plays these bytes, before they go away.
    void stopSound(const SoundData* data);

    int outputRate() const { return outputRate_; }
    int outputChannels() const { return outputChannels_; }

private:
    struct Voice;
    Voice* find(ChannelId id);
    void mixVoice(Voice& voice, float* out, int frames);
    bool fill(Voice& voice, std::int64_t first);

    const int outputRate_;
    const int outputChannels_;
    std::mutex lock_;
    std::vector<Voice> voices_;
};

// Keeps every sample inside -1..1.
void clipSamples(float* samples, std::size_t count);

// Length of a sound in whole milliseconds.
unsigned soundLengthMs(const SoundData& data);

}  // namespace platform
