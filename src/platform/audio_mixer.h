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
    // From now on the channel goes round from endMs back to startMs (an end past the sound's
    // end counts as its end). The sound that follows the end fades out over the start's first
    // kLoopFadeMs, so the jump makes neither a gap nor a click. A position already past the end
    // goes round at once. invalidParam when the start is not before the end.
    [[nodiscard]] AudioResult setLoop(ChannelId id, unsigned startMs, unsigned endMs);
    // The channel plays straight on again.
    [[nodiscard]] AudioResult clearLoop(ChannelId id);
    // False once the channel has reached the end of its sound (the channel itself stays valid).
    [[nodiscard]] AudioResult isPlaying(ChannelId id, bool& playing);
    // Stops every channel that plays these bytes, before they go away.
    void stopSound(const SoundData* data);

    int outputRate() const { return outputRate_; }

    static constexpr int kLoopFadeMs = 10;
    int outputChannels() const { return outputChannels_; }

private:
    struct Voice;
    struct Loop;
    Voice* find(ChannelId id);
    static void goRound(Voice& voice);
    void mixVoice(Voice& voice, float* out, int frames);
    bool readAtCursor(Voice& voice, float& left, float& right);
    static void fadeInTail(Voice& voice, double step, float& left, float& right);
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
