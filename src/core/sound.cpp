/*
 * Keeps one process-wide Sound in a function-local static slot; it owns the platform audio system.
 * SoundStream loads a whole song file into a sound on that system and plays it on one channel at a
 * time. Streams look the system up through Sound::instance on each call, so loading or playing
 * before setUp or after release fails quietly. A stream keeps its volume and loop span and applies
 * both again whenever play starts a fresh channel, so settings made before play still take effect.
 */
#include "core/sound.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/binary_file.h"
#include "base/log.h"
#include "core/asset_use.h"
#include "platform/audio_system.h"

using platform::AudioResult;
using platform::AudioSystem;
using platform::SpeakerMode;

namespace democore {

namespace {

// Channel count passed to init, both on the first try and on the stereo retry.
constexpr int kChannels = 100;
// Buffer size set only when the driver reports hardware emulation.
constexpr int kEmulatedBufferFrames = 1024;
// Software rate forced for drivers whose name contains "SigmaTel".
constexpr int kSigmaTelRate = 48000;

}  // namespace

// The static is local to the function, so the slot exists on first use whatever the static
// initialisation order; create fills it and release empties it.
std::unique_ptr<Sound>& Sound::slot() {
    static std::unique_ptr<Sound> theInstance;
    return theInstance;
}

Sound* Sound::create() {
    // A second create is refused while an instance lives, rather than replacing the one that
    // streams may be using.
    if (slot()) throw std::logic_error("One instance of class Sound allready running");
    // nothrow new makes an allocation failure surface as the runtime_error below instead of
    // bad_alloc.
    slot().reset(new (std::nothrow) Sound());
    if (!slot()) throw std::runtime_error("Sound::create(): Memory allocation error");
    return slot().get();
}

Sound* Sound::instance() { return slot().get(); }

Sound::Sound() = default;
Sound::~Sound() = default;

// The driver queries decide how the device is opened; only creation and the version are
// allowed to stop the set-up, the later steps are best effort.
bool Sound::setUp() {
    if (AudioSystem::create(system_) != AudioResult::ok) return false;
    unsigned version = 0;
    if (system_->getVersion(version) != AudioResult::ok || version < AudioSystem::kMinimumVersion) return false;

    unsigned caps = 0;
    SpeakerMode speakerMode = SpeakerMode::stereo;
    (void)system_->getDriverCaps(0, caps, speakerMode);
    (void)system_->setSpeakerMode(speakerMode);
    // kCapsHardwareEmulated is one bit of caps; the buffer size changes only when that bit is set.
    if ((caps & platform::kCapsHardwareEmulated) != 0) (void)system_->setBufferSize(kEmulatedBufferFrames);
    std::string driverName;
    (void)system_->getDriverName(0, driverName);
    if (driverName.find("SigmaTel") != std::string::npos) (void)system_->setSoftwareFormat(kSigmaTelRate);

    // When the driver's speaker mode cannot get its output buffer, init is retried once in plain
    // stereo; the retry's result is not checked and setUp still returns true.
    if (system_->init(kChannels) == AudioResult::outputCreateBuffer) {
        (void)system_->setSpeakerMode(SpeakerMode::stereo);
        (void)system_->init(kChannels);
    }
    return true;
}

void Sound::release() {
    // Moving the instance out first makes instance() return null at once; the local then destroys
    // this Sound when the function returns, after system_ is reset, so no member may be touched
    // after this call.
    std::unique_ptr<Sound> self = std::move(slot());
    system_.reset();
}

void Sound::setVolume(SoundStream* stream, float value) {
    if (stream == nullptr) return;
    // With sound off, volume_ also becomes 0, so turning sound back on needs another setVolume
    // call.
    stream->applyVolume(soundOn_ ? value : 0.0f);
}

SoundStream::SoundStream() = default;
SoundStream::~SoundStream() { release(); }

bool SoundStream::load(const std::string& path) {
    // Drops any earlier sound, channel and loop first, so a failed load leaves the stream empty
    // with length 0.
    release();
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(path, bytes)) {
        Log::line("Cannot load sound stream ", path);
        AssetUse::instance().failed(AssetKind::Song, path, "cannot be read");
        return false;
    }
    Sound* owner = Sound::instance();
    AudioSystem* system = owner != nullptr ? owner->system() : nullptr;
    const AudioResult created =
        system != nullptr ? system->createSound(std::move(bytes), sound_) : AudioResult::notInitialised;
    if (created != AudioResult::ok) {
        Log::line("Cannot decode sound stream ", path, ": ", platform::audioResultText(created));
        // Without an audio system nothing could have been decoded; that says nothing of the file.
        if (system != nullptr) AssetUse::instance().failed(AssetKind::Song, path, platform::audioResultText(created));
        return false;
    }
    AssetUse::instance().read(path);
    length_ = sound_->lengthMs();
    return true;
}

void SoundStream::play() {
    Sound* owner = Sound::instance();
    AudioSystem* system = owner != nullptr ? owner->system() : nullptr;
    if (system == nullptr || !sound_) return;
    // Two channels on one song would play it twice over.
    stopChannel();
    auto channel = std::make_unique<platform::AudioChannel>();
    // On failure the old channel is already stopped, so the stream stays silent with no channel
    // and playing_ unchanged.
    if (system->playSound(*sound_, true, *channel) != AudioResult::ok) return;
    channel_ = std::move(channel);
    (void)channel_->setVolume(volume_);
    applyLoop();
    // Unpausing comes after volume and loop are set on the new channel.
    setPaused(false);
    playing_ = true;
}

void SoundStream::setPaused(bool paused) {
    if (channel_) (void)channel_->setPaused(paused);
}

unsigned SoundStream::getPosition() const {
    unsigned ms = 0;
    // A failed position query reads as 0, the same as having no channel.
    if (!channel_ || channel_->getPosition(ms) != AudioResult::ok) return 0;
    return ms;
}

void SoundStream::setPosition(unsigned ms) {
    if (channel_) (void)channel_->setPosition(ms);
}

void SoundStream::seekBy(int deltaMs) {
    // Computed in 64 bits so a negative delta cannot wrap the unsigned position; position 500 with
    // delta -2000 gives -1500, clamped to 0.
    std::int64_t target = static_cast<std::int64_t>(getPosition()) + deltaMs;
    if (target < 0) target = 0;
    // With length 180000, a target of 180000 or more is dropped and the song plays on from where
    // it is.
    if (target < static_cast<std::int64_t>(length_)) setPosition(static_cast<unsigned>(target));
}

void SoundStream::setLoop(std::optional<TimeSpan> span) {
    // An unchanged span leaves the channel untouched.
    if (span == loop_) return;
    loop_ = span;
    applyLoop();
}

void SoundStream::applyLoop() {
    if (!channel_) return;
    // A span that starts below 0 starts at the song's start; the layer refuses an empty one.
    if (loop_ && loop_->end > 0) {
        (void)channel_->setLoop(static_cast<unsigned>(std::max(loop_->start, 0)), static_cast<unsigned>(loop_->end));
    } else {
        (void)channel_->clearLoop();
    }
}

void SoundStream::applyVolume(float volume) {
    volume_ = volume;
    if (channel_) (void)channel_->setVolume(volume_);
}

void SoundStream::stopChannel() {
    if (channel_) (void)channel_->stop();
    channel_.reset();
}

// Unlike play, this forgets the loop span; volume_ is kept.
void SoundStream::release() {
    stopChannel();
    sound_.reset();
    length_ = 0;
    loop_.reset();
    playing_ = false;
}

}  // namespace democore
