#include "platform/audio_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace platform {

namespace {

using Source = Decoder::Source;

sf_count_t sourceLength(void* user) { return static_cast<Source*>(user)->size; }

sf_count_t sourceSeek(sf_count_t offset, int whence, void* user) {
    auto* source = static_cast<Source*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source->position : source->size;
    const sf_count_t target = base + offset;
    if (target < 0 || target > source->size) return -1;
    source->position = target;
    return target;
}

// libsndfile can loop for ever over the sub-chunks of a damaged "LIST" chunk of a WAVE file (a
// few hundred bytes of tags were enough). Those chunks hold only tags, which nothing here reads,
// so the decoder is shown them as "JUNK" chunks, which libsndfile passes over by their size.
std::vector<std::int64_t> tagChunkOffsets(const std::uint8_t* bytes, std::int64_t size) {
    std::vector<std::int64_t> offsets;
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return offsets;
    for (std::int64_t at = 12; at + 8 <= size;) {
        const std::int64_t length =
            bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | static_cast<std::int64_t>(bytes[at + 7]) << 24;
        if (std::memcmp(bytes + at, "LIST", 4) == 0) offsets.push_back(at);
        at += 8 + length + (length & 1);
    }
    return offsets;
}

sf_count_t sourceRead(void* out, sf_count_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, source->size - source->position);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, available);
    if (n > 0) std::memcpy(out, source->bytes + source->position, static_cast<std::size_t>(n));
    // Only the chunks whose tag overlaps this read: a file can hold a great many tiny ones.
    const auto& chunks = source->tagChunks;
    for (auto chunk = std::lower_bound(chunks.begin(), chunks.end(), source->position - 3);
         chunk != chunks.end() && *chunk < source->position + n; ++chunk) {
        for (std::int64_t i = std::max(*chunk, source->position); i < std::min(*chunk + 4, source->position + n); ++i)
            static_cast<char*>(out)[i - source->position] = "JUNK"[i - *chunk];
    }
    source->position += n;
    return n;
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t sourceTell(void* user) { return static_cast<Source*>(user)->position; }

SF_VIRTUAL_IO virtualIo() { return SF_VIRTUAL_IO{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell}; }

AudioResult openResult(int sfError) {
    switch (sfError) {
        case SF_ERR_UNRECOGNISED_FORMAT:
        case SF_ERR_UNSUPPORTED_ENCODING:
            return AudioResult::formatUnsupported;
        case SF_ERR_SYSTEM:
            return AudioResult::memory;
        default:
            return AudioResult::fileBad;
    }
}

}  // namespace

// libsndfile quietly shortens a WAV or AIFF whose data chunk runs past the end of the file; its
// own log ("data : 529200 (should be 264578)") is the only place that says so.
bool Decoder::dataChunkCut() const {
    std::vector<char> buffer(16384, '\0');
    sf_command(file_, SFC_GET_LOG_INFO, buffer.data(), static_cast<int>(buffer.size()) - 1);
    std::istringstream log(buffer.data());
    std::string line;
    while (std::getline(log, line)) {
        const bool dataLine = line.rfind("data ", 0) == 0 || line.rfind("SSND ", 0) == 0;
        if (dataLine && line.find("(should be") != std::string::npos) return true;
    }
    return false;
}

namespace {

// Decodes the last block: a file cut short fails to seek there or runs dry before its end.
bool endIsReadable(Decoder& decoder, std::int64_t frames) {
    const std::int64_t tail = std::min<std::int64_t>(frames, Decoder::kBlockFrames);
    if (!decoder.seek(frames - tail)) return false;
    std::vector<float> buffer(static_cast<std::size_t>(tail) * 2);
    return decoder.readStereo(buffer.data(), tail) == tail;
}

}  // namespace

AudioResult Decoder::open(std::shared_ptr<const SoundData> data, std::unique_ptr<Decoder>& decoder) {
    decoder.reset();
    if (!data || data->bytes.empty()) return AudioResult::fileEmpty;
    std::unique_ptr<Decoder> result(new Decoder());
    result->data_ = std::move(data);
    const std::uint8_t* bytes = result->data_->bytes.data();
    const auto size = static_cast<std::int64_t>(result->data_->bytes.size());
    result->source_ = Source{bytes, size, 0, tagChunkOffsets(bytes, size)};
    SF_VIRTUAL_IO io = virtualIo();
    SF_INFO info{};
    result->file_ = sf_open_virtual(&io, SFM_READ, &info, &result->source_);
    if (result->file_ == nullptr) return openResult(sf_error(nullptr));
    if (info.channels < 1 || info.samplerate < 1) return AudioResult::formatUnsupported;
    result->scratch_.resize(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(info.channels));
    result->channels_ = info.channels;
    result->sampleRate_ = info.samplerate;
    result->frames_ = info.frames;
    decoder = std::move(result);
    return AudioResult::ok;
}

Decoder::~Decoder() {
    if (file_ != nullptr) sf_close(file_);
}

bool Decoder::seek(std::int64_t frame) {
    // libsndfile 1.2.0 lands on wrong samples when an Ogg Vorbis stream that has been read from
    // seeks forwards; from the start every seek is exact, so go there first.
    if (frame > 0 && sf_seek(file_, 0, SEEK_SET) != 0) return false;
    return sf_seek(file_, frame, SEEK_SET) == frame;
}

std::int64_t Decoder::readStereo(float* out, std::int64_t frames) {
    const int channels = channels_;
    std::int64_t done = 0;
    while (done < frames) {
        const sf_count_t want = std::min<std::int64_t>(frames - done, kBlockFrames);
        const sf_count_t got = sf_readf_float(file_, scratch_.data(), want);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got; ++i) {
            const float* in = scratch_.data() + i * channels;
            out[(done + i) * 2] = in[0];
            out[(done + i) * 2 + 1] = channels > 1 ? in[1] : in[0];
        }
        done += got;
        if (got < want) break;
    }
    return done;
}

AudioResult probeSound(SoundData& data) {
    if (data.bytes.empty()) return AudioResult::fileEmpty;
    // The decoder needs shared data; probe a view of the bytes without copying them.
    auto view = std::shared_ptr<const SoundData>(&data, [](const SoundData*) {});
    std::unique_ptr<Decoder> decoder;
    if (const AudioResult opened = Decoder::open(view, decoder); opened != AudioResult::ok) return opened;

    const std::int64_t frames = decoder->announcedFrames();
    // An Ogg stream without its end-of-stream page has no known length: it was cut short.
    if (frames == SF_COUNT_MAX) return AudioResult::fileTruncated;
    if (frames <= 0) return AudioResult::fileEmpty;
    if (decoder->dataChunkCut() || !endIsReadable(*decoder, frames)) return AudioResult::fileTruncated;

    data.channels = decoder->channels();
    data.sampleRate = decoder->sampleRate();
    data.frames = frames;
    return AudioResult::ok;
}

}  // namespace platform
