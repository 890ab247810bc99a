// The demo's music: `Sound` owns the process-wide audio system, `SoundStream` is one song held
// in memory and played on one channel. The demo clock reads the stream's position every frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/loop_region.h"

namespace platform {
class AudioSystem;
class AudioSound;
class AudioChannel;
}  // namespace platform

namespace democore {

class SoundStream;

class Sound {
public:
    // Makes the single instance. Throws std::logic_error when one exists already and
    // std::runtime_error when it cannot be allocated: both are programming errors.
    static Sound* create();
    // The instance, or nullptr before create and after release.
    static Sound* instance();

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Creates the audio system and opens its device; false when that fails (the music then
    // stays silent and its position reads 0).
    [[nodiscard]] bool setUp();
    // Closes the audio system and drops the instance; `this` is gone afterwards.
    void release();

    void setSoundOn(bool on) { soundOn_ = on; }
    bool isSoundOn() const { return soundOn_; }
    // The stream plays at `value` while sound is on, else silently; nothing when stream is null.
    void setVolume(SoundStream* stream, float value);

    // The audio system, or nullptr when set-up did not create one.
    platform::AudioSystem* system() { return system_.get(); }

private:
    Sound();
    static std::unique_ptr<Sound>& slot();

    std::unique_ptr<platform::AudioSystem> system_;
    bool soundOn_ = false;
};

class SoundStream {
public:
    SoundStream();
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Reads the whole file and makes a sound of it on the `Sound` instance's system. A file that
    // cannot be opened logs "Cannot load sound stream <path>"; one that is not a complete sound
    // logs why. Either way the length is 0 and false is returned.
    [[nodiscard]] bool load(const std::string& path);
    // Starts the song from its beginning; a channel already playing it is stopped first.
    void play();
    void setPaused(bool paused);
    void pause() { setPaused(true); }
    // Milliseconds played; 0 without a channel. Stays at the length once the song has ended.
    unsigned getPosition() const;
    void setPosition(unsigned ms);
    // Moves by delta, clamped at 0; a target at or past the end is ignored.
    void seekBy(int deltaMs);
    // From now on the song goes round in the span: at its end it plays on from its start,
    // crossfaded over a few milliseconds so that the jump makes no click. None plays straight
    // on. Kept over play(), which starts a new channel.
    void setLoop(std::optional<TimeSpan> span);
    std::optional<TimeSpan> loop() const { return loop_; }
    unsigned getLength() const { return length_; }
    float getVolume() const { return volume_; }
    bool isPlaying() const { return playing_; }
    void release();

private:
    friend class Sound;
    void applyVolume(float volume);
    void applyLoop();
    void stopChannel();

    bool playing_ = false;
    std::unique_ptr<platform::AudioSound> sound_;
    float volume_ = 1.0f;
    unsigned length_ = 0;
    std::optional<TimeSpan> loop_;
    std::unique_ptr<platform::AudioChannel> channel_;
};

}  // namespace democore
