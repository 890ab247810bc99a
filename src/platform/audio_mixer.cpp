#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform {

namespace {
constexpr std::int64_t kBufferFrames = 4096;

// The first frame at or after a time, so that a position set there reads back as exactly `ms`.
std::int64_t frameAt(unsigned ms, std::int64_t rate) { return (static_cast<std::int64_t>(ms) * rate + 999) / 1000; }

// `count` left/right pairs of the sound from `first` on; silence past its end or where it
// cannot be decoded.
std::vector<float> decodeStretch(std::shared_ptr<const SoundData> data, std::int64_t first, std::int64_t count) {
    std::vector<float> frames(static_cast<std::size_t>(count) * 2, 0.0f);
    const std::int64_t available = std::min(count, data->frames - first);
    std::unique_ptr<Decoder> decoder;
    if (available <= 0 || Decoder::open(data, decoder) != AudioResult::ok || !decoder->seek(first)) return frames;
    (void)decoder->readStereo(frames.data(), available);
    return frames;
}

}  // namespace

// A channel's loop, in source frames. The tail is the sound from the end on, which fades out
// over the start after each jump back: fadeFrames of it and one more to interpolate towards.
struct Mixer::Loop {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t fadeFrames = 0;
    std::vector<float> tail;
};

struct Mixer::Voice {
    bool active = false;
    std::uint32_t generation = 0;
    std::shared_ptr<const SoundData> data;
    std::unique_ptr<Decoder> decoder;
    // Decoded left/right pairs of the source frames [bufferStart, bufferEnd).
    std::vector<float> buffer;
    std::int64_t bufferStart = 0;
    std::int64_t bufferEnd = 0;
    std::int64_t decoderAt = 0;
    // Where the sound ends for this channel: its length, or earlier when decoding failed.
    std::int64_t frames = 0;
    // Read position in source frames; fractional when the sound's rate differs from the output's.
    double cursor = 0;
    bool paused = false;
    float volume = 1.0f;
    std::optional<Loop> loop;
    // Where in the loop's tail the fade after a jump back stands, or -1 while none runs.
    double fadeAt = -1.0;
};

unsigned soundLengthMs(const SoundData& data) {
    if (data.sampleRate <= 0 || data.frames <= 0) return 0;
    return static_cast<unsigned>(data.frames * 1000 / data.sampleRate);
}

Mixer::Mixer(int outputRate, int outputChannels, int maxChannels)
    : outputRate_(outputRate), outputChannels_(outputChannels), voices_(static_cast<std::size_t>(maxChannels)) {}

Mixer::~Mixer() = default;

Mixer::Voice* Mixer::find(ChannelId id) {
    if (id.index < 0 || id.index >= static_cast<int>(voices_.size())) return nullptr;
    Voice& voice = voices_[static_cast<std::size_t>(id.index)];
    return voice.active && voice.generation == id.generation ? &voice : nullptr;
}

AudioResult Mixer::start(std::shared_ptr<const SoundData> data, bool paused, ChannelId& id) {
    // Opening a decoder can take milliseconds (Ogg scans for its length): do it outside the lock.
    std::unique_ptr<Decoder> decoder;
    if (const AudioResult opened = Decoder::open(data, decoder); opened != AudioResult::ok) return opened;
    std::vector<float> buffer(static_cast<std::size_t>(kBufferFrames) * 2);

    std::lock_guard<std::mutex> guard(lock_);
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    if (free == voices_.end()) return AudioResult::channelsExhausted;
    Voice& voice = *free;
    const std::uint32_t generation = voice.generation + 1;
    voice = Voice{};
    voice.active = true;
    voice.generation = generation;
    voice.frames = data->frames;
    voice.data = std::move(data);
    voice.decoder = std::move(decoder);
    voice.buffer = std::move(buffer);
    voice.paused = paused;
    id = ChannelId{static_cast<int>(free - voices_.begin()), generation};
    return AudioResult::ok;
}

AudioResult Mixer::stop(ChannelId id) {
    std::unique_ptr<Decoder> retired;
    {
        std::lock_guard<std::mutex> guard(lock_);
        Voice* voice = find(id);
        if (voice == nullptr) return AudioResult::invalidHandle;
        retired = std::move(voice->decoder);
        voice->data.reset();
        voice->active = false;
    }
    return AudioResult::ok;
}

void Mixer::stopSound(const SoundData* data) {
    std::lock_guard<std::mutex> guard(lock_);
    for (Voice& voice : voices_) {
        if (!voice.active || voice.data.get() != data) continue;
        voice.decoder.reset();
        voice.data.reset();
        voice.active = false;
    }
}

AudioResult Mixer::setPaused(ChannelId id, bool paused) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    voice->paused = paused;
    return AudioResult::ok;
}

AudioResult Mixer::getPaused(ChannelId id, bool& paused) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    paused = voice->paused;
    return AudioResult::ok;
}

AudioResult Mixer::setVolume(ChannelId id, float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    voice->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return AudioResult::ok;
}

AudioResult Mixer::getVolume(ChannelId id, float& volume) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    volume = voice->volume;
    return AudioResult::ok;
}

AudioResult Mixer::getPosition(ChannelId id, unsigned& ms) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    const double frame = std::min(voice->cursor, static_cast<double>(voice->frames));
    ms = static_cast<unsigned>(frame * 1000.0 / voice->data->sampleRate);
    return AudioResult::ok;
}

AudioResult Mixer::setPosition(ChannelId id, unsigned ms) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    if (ms > soundLengthMs(*voice->data)) return AudioResult::invalidPosition;
    // The decoder seeks when the next mix needs frames outside what is buffered.
    voice->cursor = static_cast<double>(std::min(frameAt(ms, voice->data->sampleRate), voice->frames));
    voice->fadeAt = -1.0;
    return AudioResult::ok;
}

AudioResult Mixer::setLoop(ChannelId id, unsigned startMs, unsigned endMs) {
    std::shared_ptr<const SoundData> data;
    {
        std::lock_guard<std::mutex> guard(lock_);
        Voice* voice = find(id);
        if (voice == nullptr) return AudioResult::invalidHandle;
        data = voice->data;
    }
    Loop loop;
    loop.start = frameAt(startMs, data->sampleRate);
    loop.end = std::min(frameAt(endMs, data->sampleRate), data->frames);
    if (loop.start >= loop.end) return AudioResult::invalidParam;
    loop.fadeFrames =
        std::max<std::int64_t>(1, std::min<std::int64_t>(data->sampleRate * kLoopFadeMs / 1000, loop.end - loop.start));
    // Decoded here, on the caller's thread, so that the device's thread never waits for it.
    loop.tail = decodeStretch(data, loop.end, loop.fadeFrames + 1);

    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    voice->loop = std::move(loop);
    voice->fadeAt = -1.0;
    return AudioResult::ok;
}

AudioResult Mixer::clearLoop(ChannelId id) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    voice->loop.reset();
    voice->fadeAt = -1.0;
    return AudioResult::ok;
}

void Mixer::goRound(Voice& voice) {
    if (!voice.loop || voice.cursor < static_cast<double>(voice.loop->end)) return;
    const Loop& loop = *voice.loop;
    const double over = voice.cursor - static_cast<double>(loop.end);
    voice.cursor = static_cast<double>(loop.start) + std::fmod(over, static_cast<double>(loop.end - loop.start));
    // Only a voice that has just played through the end has that sound to fade out; one set
    // far past the end was moved there, as by a seek.
    voice.fadeAt = over < static_cast<double>(loop.fadeFrames) ? over : -1.0;
}

AudioResult Mixer::isPlaying(ChannelId id, bool& playing) {
    std::lock_guard<std::mutex> guard(lock_);
    Voice* voice = find(id);
    if (voice == nullptr) return AudioResult::invalidHandle;
    playing = voice->cursor < static_cast<double>(voice->frames);
    return AudioResult::ok;
}

// Makes the buffer start at `first`, keeping what is already decoded from there on so that
// plain playback never seeks. Returns false when nothing could be decoded at `first`.
bool Mixer::fill(Voice& voice, std::int64_t first) {
    std::int64_t kept = 0;
    if (first >= voice.bufferStart && first < voice.bufferEnd) {
        kept = voice.bufferEnd - first;
        std::memmove(voice.buffer.data(), voice.buffer.data() + (first - voice.bufferStart) * 2,
                     static_cast<std::size_t>(kept) * 2 * sizeof(float));
    } else if (voice.decoderAt != first) {
        if (!voice.decoder->seek(first)) {
            voice.frames = std::min(voice.frames, first);
            voice.bufferStart = voice.bufferEnd = voice.decoderAt = 0;
            return false;
        }
        voice.decoderAt = first;
    }
    const std::int64_t want = std::min(kBufferFrames - kept, voice.frames - (first + kept));
    const std::int64_t got = want > 0 ? voice.decoder->readStereo(voice.buffer.data() + kept * 2, want) : 0;
    voice.decoderAt += got;
    voice.bufferStart = first;
    voice.bufferEnd = first + kept + got;
    // A decoding error ends the sound where the good data ends.
    if (got < want) voice.frames = voice.bufferEnd;
    return voice.bufferEnd > first;
}

// The source's left/right pair at the voice's fractional cursor; false when nothing could be
// decoded there.
bool Mixer::readAtCursor(Voice& voice, float& left, float& right) {
    const auto i = static_cast<std::int64_t>(voice.cursor);
    std::int64_t next = std::min(i + 1, voice.frames - 1);
    if (i < voice.bufferStart || next >= voice.bufferEnd) {
        if (!fill(voice, i)) return false;
        next = std::min(next, voice.bufferEnd - 1);
    }
    const float* a = voice.buffer.data() + (i - voice.bufferStart) * 2;
    const float* b = voice.buffer.data() + (next - voice.bufferStart) * 2;
    const auto t = static_cast<float>(voice.cursor - static_cast<double>(i));
    left = a[0] + (b[0] - a[0]) * t;
    right = a[1] + (b[1] - a[1]) * t;
    return true;
}

// Just after a jump back the sound that follows the loop's end fades out as the start fades
// in, so the wave runs on without a step.
void Mixer::fadeInTail(Voice& voice, double step, float& left, float& right) {
    if (voice.fadeAt < 0.0 || !voice.loop) return;
    const Loop& loop = *voice.loop;
    const auto i = static_cast<std::size_t>(voice.fadeAt);
    const auto t = static_cast<float>(voice.fadeAt - static_cast<double>(i));
    const float* a = loop.tail.data() + i * 2;
    const float* b = a + 2;
    const auto in = static_cast<float>(voice.fadeAt / static_cast<double>(loop.fadeFrames));
    left = left * in + (a[0] + (b[0] - a[0]) * t) * (1.0f - in);
    right = right * in + (a[1] + (b[1] - a[1]) * t) * (1.0f - in);
    voice.fadeAt += step;
    if (voice.fadeAt >= static_cast<double>(loop.fadeFrames)) voice.fadeAt = -1.0;
}

void Mixer::mixVoice(Voice& voice, float* out, int frames) {
    const double step = static_cast<double>(voice.data->sampleRate) / outputRate_;
    // A loop set while the position was already past its end.
    goRound(voice);
    if (voice.volume == 0.0f) {
        // Sound off or muted: nothing to hear, so nothing is decoded or mixed. The position
        // moves on as if it played, because the demo clock follows it; the next audible mix
        // finds its frames missing from the buffer and the decoder seeks there.
        voice.cursor += step * frames;
        goRound(voice);
        voice.fadeAt = -1.0;
        voice.cursor = std::min(voice.cursor, static_cast<double>(voice.frames));
        return;
    }
    const float gain = voice.volume;
    for (int f = 0; f < frames; ++f) {
        if (voice.cursor >= static_cast<double>(voice.frames)) break;
        float left = 0.0f, right = 0.0f;
        if (!readAtCursor(voice, left, right)) break;
        fadeInTail(voice, step, left, right);
        float* frame = out + static_cast<std::ptrdiff_t>(f) * outputChannels_;
        if (outputChannels_ == 1) {
            frame[0] += 0.5f * (left + right) * gain;
        } else {
            frame[0] += left * gain;
            frame[1] += right * gain;
        }
        voice.cursor += step;
        goRound(voice);
    }
    voice.cursor = std::min(voice.cursor, static_cast<double>(voice.frames));
}

void Mixer::mixInto(float* out, int frames) {
    std::lock_guard<std::mutex> guard(lock_);
    for (Voice& voice : voices_) {
        if (voice.active && !voice.paused) mixVoice(voice, out, frames);
    }
}

void Mixer::mix(float* out, int frames) {
    const std::size_t samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(outputChannels_);
    std::fill(out, out + samples, 0.0f);
    mixInto(out, frames);
    clipSamples(out, samples);
}

void clipSamples(float* samples, std::size_t count) {
    for (std::size_t s = 0; s < count; ++s) samples[s] = std::clamp(samples[s], -1.0f, 1.0f);
}

}  // namespace platform
