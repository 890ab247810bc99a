/*
 * Implements the audio handles over SDL: each AudioSystem owns one Mixer and attaches it to a
 * process-wide SharedDevice, whose callback sums every attached mixer into the device buffer.
 * Sounds and channels keep only weak references to that mixer, so after close() drops it their
 * calls find nothing. init starts the subsystem and opens the device before attach adds the mixer,
 * and close removes it and closes the device once the last one leaves. Offline, SDL is bypassed
 * and renderOfflineOutput runs the same mixing on the caller's thread.
 */
#include "platform/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "base/log.h"

namespace platform {

namespace {

// One output device for the whole process: SDL's dummy and disk drivers open only one device,
// so every system adds its own mixer to this one. The list changes only under SDL's device lock,
// which the callback holds while it runs.
struct SharedDevice {
    // Zero while no device is open; close resets it so that the next init opens a new device.
    SDL_AudioDeviceID id = 0;
    // The format the open device or the offline output really has; every attached mixer is built
    // with it.
    int rate = 0;
    int channels = 0;
    std::vector<Mixer*> mixers;
    // Offline: no device and no SDL; the mixers are pulled by renderOfflineOutput.
    bool offline = false;
    int offlineRate = 0;
    int offlineChannels = 0;
};

constexpr const char* kOfflineDriver = "offline";

// The device's lock, around changes to the mixer list; offline there is no other thread.
void lockDevice(const SharedDevice& device) {
    if (device.id != 0) SDL_LockAudioDevice(device.id);
}
void unlockDevice(const SharedDevice& device) {
    if (device.id != 0) SDL_UnlockAudioDevice(device.id);
}

// Never destroyed: the device's thread may mix until the process ends, and a destructor run at
// exit would free the list it walks (as would an AudioSystem closed by a later destructor).
SharedDevice& sharedDevice() {
    static SharedDevice* const device = new SharedDevice;
    return *device;
}

// Runs on SDL's audio thread with the device lock held. length counts bytes of 32-bit floats: 4096
// bytes are 1024 samples, which in stereo are 512 frames. The buffer is zeroed because mixers only
// add, and clipping runs once after all of them.
void SDLCALL mixCallback(void* user, Uint8* stream, int length) {
    auto* device = static_cast<SharedDevice*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t samples = static_cast<std::size_t>(length) / sizeof(float);
    const int frames = static_cast<int>(samples) / device->channels;
    std::fill(out, out + samples, 0.0f);
    for (Mixer* mixer : device->mixers) mixer->mixInto(out, frames);
    clipSamples(out, samples);
}

int channelCount(SpeakerMode mode) {
    switch (mode) {
        case SpeakerMode::mono:
            return 1;
        case SpeakerMode::quad:
            return 4;
        case SpeakerMode::surround:
            return 5;
        case SpeakerMode::fivePointOne:
            return 6;
        case SpeakerMode::sevenPointOne:
            return 8;
        default:
            return 2;
    }
}

SpeakerMode modeForChannels(int channels) {
    switch (channels) {
        case 1:
            return SpeakerMode::mono;
        case 4:
            return SpeakerMode::quad;
        case 5:
            return SpeakerMode::surround;
        case 6:
            return SpeakerMode::fivePointOne;
        case 8:
            return SpeakerMode::sevenPointOne;
        default:
            return SpeakerMode::stereo;
    }
}

// Relies on the enum running without gaps from mono (1) to sevenPointOne (6), so a cast integer
// such as 0 or 7 is rejected.
bool isKnownMode(SpeakerMode mode) {
    const int value = static_cast<int>(mode);
    return value >= static_cast<int>(SpeakerMode::mono) && value <= static_cast<int>(SpeakerMode::sevenPointOne);
}

std::string currentDriver() {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

// SDL may not list devices at all; index 0 then still means its default output.
bool isDriverIndex(int driver) {
    const int count = SDL_GetNumAudioDevices(0);
    return driver == 0 || (driver > 0 && driver < count);
}

// Clearing the lowest set bit leaves zero only for powers of two: 512 & 511 is 0, while 768 & 767
// is 512.
bool isPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

}  // namespace

// Stops this sound's channels on the mixer it was created with; once that system has closed, the
// lock yields null and nothing is stopped.
AudioSound::~AudioSound() {
    if (auto mixer = mixer_.lock()) mixer->stopSound(data_.get());
}

unsigned AudioSound::lengthMs() const { return soundLengthMs(*data_); }

// Each channel call holds the locked mixer for its whole length, so a close meanwhile cannot free
// it mid-call; a closed system gives invalidHandle.
AudioResult AudioChannel::getPosition(unsigned& ms) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->getPosition(id_, ms) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::setPosition(unsigned ms) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->setPosition(id_, ms) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::setLoop(unsigned startMs, unsigned endMs) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->setLoop(id_, startMs, endMs) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::clearLoop() const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->clearLoop(id_) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::setPaused(bool paused) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->setPaused(id_, paused) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::getPaused(bool& paused) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->getPaused(id_, paused) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::setVolume(float volume) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->setVolume(id_, volume) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::getVolume(float& volume) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->getVolume(id_, volume) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::isPlaying(bool& playing) const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->isPlaying(id_, playing) : AudioResult::invalidHandle;
}

AudioResult AudioChannel::stop() const {
    auto mixer = mixer_.lock();
    return mixer ? mixer->stop(id_) : AudioResult::invalidHandle;
}

AudioResult AudioSystem::create(std::unique_ptr<AudioSystem>& system) {
    system.reset(new (std::nothrow) AudioSystem());
    return system ? AudioResult::ok : AudioResult::memory;
}

AudioSystem::~AudioSystem() { close(); }

AudioResult AudioSystem::getVersion(unsigned& version) const {
    SDL_version linked{};
    SDL_GetVersion(&linked);
    // One byte each for major, minor and patch: 2.28.5 becomes 0x021C05, which compares with
    // kMinimumVersion as a plain integer.
    version = (static_cast<unsigned>(linked.major) << 16) | (static_cast<unsigned>(linked.minor) << 8) | linked.patch;
    return AudioResult::ok;
}

bool AudioSystem::useOfflineOutput(int sampleRate, int channels) {
    SharedDevice& shared = sharedDevice();
    // Refused while any mixer is attached, because those were built in the current format; the
    // rate limits match setSoftwareFormat.
    if (!shared.mixers.empty() || sampleRate < 8000 || sampleRate > 192000 || channels < 1 || channels > 8)
        return false;
    shared.offline = true;
    shared.offlineRate = sampleRate;
    shared.offlineChannels = channels;
    return true;
}

void AudioSystem::useDeviceOutput() {
    SharedDevice& shared = sharedDevice();
    if (!shared.mixers.empty()) return;
    shared.offline = false;
}

bool AudioSystem::offlineOutput() { return sharedDevice().offline; }

void AudioSystem::renderOfflineOutput(float* out, int frames) {
    SharedDevice& shared = sharedDevice();
    if (!shared.offline || frames <= 0) return;
    // No device lock here, since offline there is no audio thread; out must hold frames times
    // channels floats, so 800 stereo frames need 1600.
    const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(shared.offlineChannels);
    std::fill(out, out + samples, 0.0f);
    for (Mixer* mixer : shared.mixers) mixer->mixInto(out, frames);
    clipSamples(out, samples);
}

AudioResult AudioSystem::startSubsystem() {
    // holdsSubsystem_ keeps each system to one SDL reference, matched by the single quit in close;
    // offline output never touches SDL.
    if (holdsSubsystem_ || sharedDevice().offline) return AudioResult::ok;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        holdsSubsystem_ = true;
        return AudioResult::ok;
    }
    // When SDL cannot start audio, one retry on the dummy driver lets the program run silently.
    return switchToDummyDriver(SDL_GetError()) ? AudioResult::ok : AudioResult::subsystem;
}

// SDL picks one driver for the whole process, so the switch is only possible while no other
// part of the program holds the audio subsystem.
bool AudioSystem::switchToDummyDriver(const std::string& reason) {
    democore::Log::line("no audio device could be opened (", reason, "), playing silently on the dummy driver");
    // Drops this system's own reference first; if SDL still reports audio as initialised, another
    // holder keeps the old driver and the switch fails.
    if (holdsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    holdsSubsystem_ = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return false;
    // The hint is forced only for this init and reset right after, so later starts choose their
    // driver normally again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    holdsSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return holdsSubsystem_;
}

AudioResult AudioSystem::getDriverCaps(int driver, unsigned& caps, SpeakerMode& speakerMode) {
    if (const AudioResult started = startSubsystem(); started != AudioResult::ok) return started;
    if (sharedDevice().offline) {
        caps = kCapsHardwareEmulated;
        speakerMode = modeForChannels(sharedDevice().offlineChannels);
        return driver == 0 ? AudioResult::ok : AudioResult::invalidDriver;
    }
    if (!isDriverIndex(driver)) return AudioResult::invalidDriver;
    const std::string name = currentDriver();
    caps = (name == "dummy" || name == "disk") ? kCapsHardwareEmulated : 0;
    SDL_AudioSpec format{};
    speakerMode = SDL_GetAudioDeviceSpec(driver, 0, &format) == 0 ? modeForChannels(format.channels) : SpeakerMode::stereo;
    return AudioResult::ok;
}

AudioResult AudioSystem::getDriverName(int driver, std::string& name) {
    if (const AudioResult started = startSubsystem(); started != AudioResult::ok) return started;
    if (sharedDevice().offline) {
        name = kOfflineDriver;
        return driver == 0 ? AudioResult::ok : AudioResult::invalidDriver;
    }
    if (!isDriverIndex(driver)) return AudioResult::invalidDriver;
    name = currentDriver();
    if (const char* device = SDL_GetAudioDeviceName(driver, 0)) name += std::string(": ") + device;
    return AudioResult::ok;
}

AudioResult AudioSystem::setSpeakerMode(SpeakerMode mode) {
    if (mixer_) return AudioResult::alreadyInitialised;
    if (!isKnownMode(mode)) return AudioResult::invalidParam;
    speakerMode_ = mode;
    return AudioResult::ok;
}

AudioResult AudioSystem::setBufferSize(int frames) {
    if (mixer_) return AudioResult::alreadyInitialised;
    // Powers of two from 64 to 32768; the upper bound also fits the 16-bit samples field that
    // openSharedDevice fills.
    if (!isPowerOfTwo(frames) || frames < 64 || frames > 32768) return AudioResult::invalidParam;
    bufferFrames_ = frames;
    return AudioResult::ok;
}

AudioResult AudioSystem::setSoftwareFormat(int sampleRate) {
    if (mixer_) return AudioResult::alreadyInitialised;
    if (sampleRate < 8000 || sampleRate > 192000) return AudioResult::invalidParam;
    sampleRate_ = sampleRate;
    return AudioResult::ok;
}

bool AudioSystem::openSharedDevice() {
    SharedDevice& shared = sharedDevice();
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channelCount(speakerMode_));
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = mixCallback;
    want.userdata = &shared;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's, so the mixers' is exact.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    shared.id = device;
    shared.rate = want.freq;
    shared.channels = want.channels;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// A system that comes second mixes in the format the device already has.
void AudioSystem::attach(int maxChannels) {
    SharedDevice& shared = sharedDevice();
    // The mixer takes the shared device's rate and channels, and this system's settings are
    // overwritten with them, so outputRate reports what is really played.
    mixer_ = std::make_shared<Mixer>(shared.rate, shared.channels, maxChannels);
    sampleRate_ = shared.rate;
    speakerMode_ = modeForChannels(shared.channels);
    outputDriver_ = shared.offline ? kOfflineDriver : currentDriver();
    // Pushed under the device lock because the callback walks this vector on SDL's thread.
    lockDevice(shared);
    shared.mixers.push_back(mixer_.get());
    unlockDevice(shared);
}

AudioResult AudioSystem::init(int maxChannels) {
    if (mixer_) return AudioResult::alreadyInitialised;
    if (maxChannels < 1 || maxChannels > 4096) return AudioResult::invalidParam;
    if (const AudioResult started = startSubsystem(); started != AudioResult::ok) return started;
    if (SharedDevice& shared = sharedDevice(); shared.offline) {
        shared.rate = shared.offlineRate;
        shared.channels = shared.offlineChannels;
        attach(maxChannels);
        return AudioResult::ok;
    }
    if (sharedDevice().id == 0 && !openSharedDevice()) {
        // Only a stereo request falls back to the dummy driver; any other speaker mode returns
        // outputCreateBuffer so the caller can retry in stereo.
        if (speakerMode_ != SpeakerMode::stereo) return AudioResult::outputCreateBuffer;
        if (!switchToDummyDriver(SDL_GetError()) || !openSharedDevice()) return AudioResult::outputFailed;
    }
    attach(maxChannels);
    return AudioResult::ok;
}

void AudioSystem::close() {
    SharedDevice& shared = sharedDevice();
    if (mixer_) {
        lockDevice(shared);
        // Removed under the device lock so the callback never walks the vector while it changes.
        std::erase(shared.mixers, mixer_.get());
        unlockDevice(shared);
        // The last system to leave closes the device; the id goes back to 0 so a later init opens
        // a fresh one in its own format.
        if (shared.mixers.empty() && shared.id != 0) {
            SDL_CloseAudioDevice(shared.id);
            shared.id = 0;
        }
    }
    // The destructor calls close too: a second call finds no mixer and no subsystem hold, so it
    // only clears fields.
    mixer_.reset();
    outputDriver_.clear();
    if (holdsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    holdsSubsystem_ = false;
}

AudioResult AudioSystem::createSound(std::vector<std::uint8_t> bytes, std::unique_ptr<AudioSound>& sound) {
    sound.reset();
    if (!mixer_) return AudioResult::notInitialised;
    auto data = std::make_shared<SoundData>();
    data->bytes = std::move(bytes);
    if (const AudioResult probed = probeSound(*data); probed != AudioResult::ok) return probed;
    sound.reset(new AudioSound());
    sound->data_ = std::move(data);
    sound->mixer_ = mixer_;
    return AudioResult::ok;
}

AudioResult AudioSystem::playSound(const AudioSound& sound, bool paused, AudioChannel& channel) {
    if (!mixer_) return AudioResult::notInitialised;
    // A sound from another system, or from this one before a close and a new init, has a different
    // or expired mixer and is rejected.
    if (sound.mixer_.lock() != mixer_) return AudioResult::invalidParam;
    ChannelId id;
    if (const AudioResult started = mixer_->start(sound.data_, paused, id); started != AudioResult::ok) return started;
    channel.mixer_ = mixer_;
    channel.id_ = id;
    return AudioResult::ok;
}

}  // namespace platform
