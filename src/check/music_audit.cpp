/*
 * Measures a song in four steps: read the file, probe it, decode it block by block into
 * interleaved floats, and pass those to the loudness meter. A failure at any step gives nothing,
 * and auditSong then adds no finding. A measured song always gets a note with its integrated
 * loudness and true peak. It also gets an error when the peak is above 0 dBTP, and a warning when
 * its loudness lies outside kQuietestLufs..kLoudestLufs.
 */
#include "check/music_audit.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/binary_file.h"
#include "platform/audio_decoder.h"

namespace democheck {
namespace {

std::string decibels(double value) {
    // Infinities are spelled out here rather than left to printf's own spelling.
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::optional<platform::Loudness> songLoudness(const std::string& path) {
    // Shared, because the decoder is opened on this same sound data.
    auto data = std::make_shared<platform::SoundData>();
    if (!democore::readFileBytes(path, data->bytes)) return std::nullopt;
    if (platform::probeSound(*data) != platform::AudioResult::ok) return std::nullopt;
    std::unique_ptr<platform::Decoder> decoder;
    if (platform::Decoder::open(data, decoder) != platform::AudioResult::ok) return std::nullopt;

    // The decoder gives pairs; a mono song is measured as the one channel it is.
    const int channels = decoder->channels() == 1 ? 1 : 2;
    std::vector<float> samples;
    // Room for one block of stereo pairs: kBlockFrames frames of two floats each.
    std::vector<float> block(static_cast<std::size_t>(platform::Decoder::kBlockFrames) * 2);
    for (;;) {
        const std::int64_t frames = decoder->readStereo(block.data(), platform::Decoder::kBlockFrames);
        if (frames <= 0) break;
        for (std::int64_t i = 0; i < frames; ++i) {
            // The left value is always kept, the right one only for stereo, so a mono song keeps
            // one value per frame.
            samples.push_back(block[static_cast<std::size_t>(i) * 2]);
            if (channels == 2) samples.push_back(block[static_cast<std::size_t>(i) * 2 + 1]);
        }
        // A short block means the stream has ended, so no further read is made.
        if (frames < platform::Decoder::kBlockFrames) break;
    }
    const platform::Loudness loudness = platform::measureLoudness(
        samples.data(), samples.size() / static_cast<std::size_t>(channels), channels, decoder->sampleRate());
    if (!loudness.valid) return std::nullopt;
    return loudness;
}

void auditSong(Report& report, const std::string& path, const std::optional<platform::Loudness>& loudness) {
    if (!loudness) return;
    const double lufs = loudness->integratedLufs;
    const double peak = loudness->truePeakDbfs;
    Finding& note = report.add(Severity::Note, Section::Music,
                               path + ": " + decibels(lufs) + " LUFS integrated, true peak " + decibels(peak) + " dBTP");
    note.file = path;
    note.value = lufs;
    if (peak > 0.0) {
        Finding& f = report.add(Severity::Error, Section::Music,
                                path + " clips: its true peak is " + decibels(peak) + " dB above full scale");
        f.file = path;
        f.value = peak;
    }
    // Both bounds pass: -23 and -9 are within range, while -23.1 is too quiet and -8.5 too loud.
    if (lufs < kQuietestLufs || lufs > kLoudestLufs) {
        Finding& f = report.add(Severity::Warning, Section::Music,
                                path + " is " + (lufs < kQuietestLufs ? "too quiet" : "too loud") + " at " +
                                    decibels(lufs) + " LUFS (keep it within -23..-9 LUFS)");
        f.file = path;
        f.value = lufs;
    }
}

}  // namespace democheck
