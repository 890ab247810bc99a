/*
 * Plays the poem disk's songs on an audio system the jukebox creates and owns itself. setUp has to
 * succeed before a song can sound: without a system, load reports the not-initialised result and
 * requestSong stops there. requestSong clamps its index, stops the current channel, loads the song
 * file's bytes into a new sound and plays it on a new channel at the stored volume. Each audio
 * step that fails goes through failed, which writes one error line. Whether a song file could be
 * read and turned into a sound is also reported to AssetUse.
 */
#include "poemdisk/jukebox.h"

#include <cstdint>
#include <vector>

#include "base/binary_file.h"
#include "base/log.h"
#include "base/quoted_text.h"
#include "core/asset_use.h"
#include "platform/audio_system.h"

using democore::Log;
using democore::readFileBytes;
using platform::AudioResult;
using platform::AudioSystem;
using platform::SpeakerMode;

namespace poemdisk {

namespace {

// Channel count handed to init; the buffer size applies only when the driver reports hardware
// emulation, the rate only to a driver whose name matches.
constexpr int kChannels = 100;
constexpr int kEmulatedBufferFrames = 1024;
constexpr int kSigmaTelRate = 48000;

// Result codes are logged as plain numbers.
int code(AudioResult result) { return static_cast<int>(result); }

}  // namespace

Jukebox::Jukebox() = default;
Jukebox::~Jukebox() = default;

void Jukebox::logError(int errorCode) {
    Log::line("Jukebox init error: FMOD error! (", errorCode, ") : ", platform::audioResultText(errorCode));
}

// Any result other than ok counts as a failure, so one call both tests and logs.
bool Jukebox::failed(AudioResult result) {
    if (result == AudioResult::ok) return false;
    logError(code(result));
    return true;
}

void Jukebox::addSong(const SongInfo& song) {
    // The size before the push is the index the song gets, e.g. the third song added is logged as
    // index 2.
    Log::line("adding song ", democore::quotedText(song.title), " to index ", songs_.size());
    songs_.push_back(song);
}

bool Jukebox::setUp() {
    if (failed(AudioSystem::create(system_))) return false;
    unsigned version = 0;
    if (failed(system_->getVersion(version))) return false;
    if (version < AudioSystem::kMinimumVersion) {
        logError(code(AudioResult::ok));
        return false;
    }
    unsigned caps = 0;
    SpeakerMode speakerMode = SpeakerMode::stereo;
    if (failed(system_->getDriverCaps(0, caps, speakerMode))) return false;
    if (failed(system_->setSpeakerMode(speakerMode))) return false;
    if ((caps & platform::kCapsHardwareEmulated) != 0 && failed(system_->setBufferSize(kEmulatedBufferFrames))) {
        return false;
    }
    std::string driverName;
    if (failed(system_->getDriverName(0, driverName))) return false;
    if (driverName.find("SigmaTel") != std::string::npos && failed(system_->setSoftwareFormat(kSigmaTelRate))) {
        return false;
    }
    // A speaker mode the device refuses gets one more try in plain stereo.
    const AudioResult opened = system_->init(kChannels);
    if (opened == AudioResult::outputCreateBuffer) {
        if (failed(system_->setSpeakerMode(SpeakerMode::stereo)) || failed(system_->init(kChannels))) return false;
    } else if (failed(opened)) {
        return false;
    }
    Log::line("FMOD init successful");
    return true;
}

bool Jukebox::load(const std::string& path) {
    // The previous song's sound goes first: nothing plays it any more.
    sound_.reset();
    // Cleared together with the sound, so getLength is 0 after any failed load.
    length_ = 0;
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(path, bytes)) {
        Log::line("Cannot load sound stream ", path);
        democore::AssetUse::instance().failed(democore::AssetKind::Song, path, "cannot be read");
        return false;
    }
    // Without a system the not-initialised result is logged, but the asset is not reported as
    // failed, since the file itself was read.
    const AudioResult r = system_ ? system_->createSound(std::move(bytes), sound_) : AudioResult::notInitialised;
    if (failed(r)) {
        if (system_) democore::AssetUse::instance().failed(democore::AssetKind::Song, path, platform::audioResultText(r));
        return false;
    }
    democore::AssetUse::instance().read(path);
    length_ = sound_->lengthMs();
    return true;
}

void Jukebox::stopCurrent() {
    // The stop result is ignored; the channel is dropped either way and isStarted turns false.
    if (channel_) (void)channel_->stop();
    channel_.reset();
    state_ = 0;
}

void Jukebox::requestSong(int index) {
    const int count = static_cast<int>(songs_.size());
    // Both ends are clamped in turn: with 26 songs, index 30 becomes 25; with no songs, index -3
    // becomes 0 and then -1, and the call returns.
    if (index < 0) {
        Log::line("trying to request a song with invalid index ", index);
        index = 0;
    }
    if (index >= count) {
        Log::line("trying to request a song with invalid index ", index);
        index = count - 1;
    }
    if (index < 0) return;  // no songs at all: nothing to play
    const SongInfo& song = songs_[static_cast<std::size_t>(index)];
    Log::line("requesting song ", democore::quotedText(song.title), " with filename ",
              democore::quotedText(song.filename));
    stopCurrent();
    if (!load("data/audio/" + song.filename)) return;
    auto channel = std::make_unique<platform::AudioChannel>();
    // The channel is kept only if playing succeeded; it is unpaused only after its volume is set.
    if (failed(system_->playSound(*sound_, true, *channel))) return;
    channel_ = std::move(channel);
    (void)channel_->setVolume(volume_);
    (void)channel_->setPaused(false);
    state_ = kStarted;
}

void Jukebox::setVolume(float volume) {
    volume_ = volume;
    // Also stored for later songs, so a volume set while nothing plays still applies.
    if (channel_) (void)channel_->setVolume(volume_);
}

unsigned Jukebox::getPosition() const {
    unsigned ms = 0;
    if (!channel_ || channel_->getPosition(ms) != AudioResult::ok) return 0;
    return ms;
}

}  // namespace poemdisk
