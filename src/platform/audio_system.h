// The engine's own small sound library: a system mixes the channels playing on it into the
// process's audio device; a sound is a song's file bytes, decoded as it plays; a channel is one playback
// of a sound. Every call comes from the main thread and returns an AudioResult.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_result.h"

namespace platform {

enum class SpeakerMode { mono = 1, stereo = 2, quad = 3, surround = 4, fivePointOne = 5, sevenPointOne = 6 };

// Bits of getDriverCaps: the output has no real hardware behind it (SDL's dummy or disk driver).
constexpr unsigned kCapsHardwareEmulated = 2;

class AudioSound {
public:
    ~AudioSound();
    AudioSound(const AudioSound&) = delete;
    AudioSound& operator=(const AudioSound&) = delete;

    unsigned lengthMs() const;
    int sampleRate() const { return data_->sampleRate; }
    int channels() const { return data_->channels; }

private:
    friend class AudioSystem;
    AudioSound() = default;
    std::shared_ptr<SoundData> data_;
    std::weak_ptr<Mixer> mixer_;
};

// A handle: copies name the same playback, and every call on a stopped channel, or one whose
// system was closed, returns invalidHandle.
class AudioChannel {
public:
    [[nodiscard]] AudioResult getPosition(unsigned& ms) const;
    [[nodiscard]] AudioResult setPosition(unsigned ms) const;
    // Goes round from endMs back to startMs without a gap or a click (see Mixer::setLoop).
    [[nodiscard]] AudioResult setLoop(unsigned startMs, unsigned endMs) const;
    [[nodiscard]] AudioResult clearLoop() const;
    [[nodiscard]] AudioResult setPaused(bool paused) const;
    [[nodiscard]] AudioResult getPaused(bool& paused) const;
    [[nodiscard]] AudioResult setVolume(float volume) const;
    [[nodiscard]] AudioResult getVolume(float& volume) const;
    [[nodiscard]] AudioResult isPlaying(bool& playing) const;
    [[nodiscard]] AudioResult stop() const;

private:
    friend class AudioSystem;
    std::weak_ptr<Mixer> mixer_;
    ChannelId id_;
};

class AudioSystem {
public:
    [[nodiscard]] static AudioResult create(std::unique_ptr<AudioSystem>& system);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The SDL library in use, as 0xMMmmpp.
    [[nodiscard]] AudioResult getVersion(unsigned& version) const;
    [[nodiscard]] AudioResult getDriverCaps(int driver, unsigned& caps, SpeakerMode& speakerMode);
    // "<SDL driver>: <device name>", or the SDL driver alone when it names no devices.
    [[nodiscard]] AudioResult getDriverName(int driver, std::string& name);
    // These three shape the device that init opens; a system initialised while another one is
    // open shares that one's device and format.
    [[nodiscard]] AudioResult setSpeakerMode(SpeakerMode mode);
    [[nodiscard]] AudioResult setBufferSize(int frames);
    [[nodiscard]] AudioResult setSoftwareFormat(int sampleRate);
    // Opens the device. outputCreateBuffer: the speaker mode could not be used (stereo may work).
    // When no device opens in stereo, falls back to SDL's silent dummy driver and logs it.
    [[nodiscard]] AudioResult init(int maxChannels);
    void close();

    [[nodiscard]] AudioResult createSound(std::vector<std::uint8_t> bytes, std::unique_ptr<AudioSound>& sound);
    [[nodiscard]] AudioResult playSound(const AudioSound& sound, bool paused, AudioChannel& channel);

    // The SDL driver the device runs on ("pulseaudio", "dummy", ...), or "offline"; empty before init.
    const std::string& outputDriver() const { return outputDriver_; }
    int outputRate() const { return sampleRate_; }

    // For a video export: every system initialised from now on mixes into one output of the
    // process that no device plays. renderOfflineOutput pulls it, exactly as many frames as the
    // caller asks for whenever it asks, so the sound follows the video's frames rather than a
    // clock. Only while no system is initialised.
    [[nodiscard]] static bool useOfflineOutput(int sampleRate, int channels);
    // Back to the audio device, for the systems initialised after this; for tests.
    static void useDeviceOutput();
    static bool offlineOutput();
    // The next `frames` interleaved frames of the offline output: every playing channel of every
    // system, mixed and clipped as the device's callback does. Silence when there is none.
    static void renderOfflineOutput(float* out, int frames);

    static constexpr unsigned kMinimumVersion = 0x020000;

private:
    AudioSystem() = default;
    [[nodiscard]] AudioResult startSubsystem();
    [[nodiscard]] bool switchToDummyDriver(const std::string& reason);
    [[nodiscard]] bool openSharedDevice();
    void attach(int maxChannels);

    std::shared_ptr<Mixer> mixer_;
    bool holdsSubsystem_ = false;
    SpeakerMode speakerMode_ = SpeakerMode::stereo;
    int bufferFrames_ = 512;
    int sampleRate_ = 44100;
    std::string outputDriver_;
};

}  // namespace platform
