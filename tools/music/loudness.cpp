/*
 * Measures a stereo mix's integrated loudness and true peak with the platform meter. From that
 * level it derives a gain that meets a loudness target without passing a peak ceiling, and it
 * applies the gain. It also reads an encoded file back as a stereo mix, so the written result can
 * be measured the same way.
 */
#include "loudness.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/loudness_meter.h"

namespace datatools {

SongLevel measureSongLevel(const StereoBuffer& mix) {
    // The meter takes interleaved frames, left then right, so both channels are woven into one
    // buffer of twice the frame count.
    std::vector<float> interleaved(mix.frames() * 2);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        interleaved[2 * i] = mix.left[i];
        interleaved[2 * i + 1] = mix.right[i];
    }
    const platform::Loudness measured = platform::measureLoudness(interleaved.data(), mix.frames(), 2, kSampleRate);
    SongLevel level;
    // A level counts as valid only if the meter says so and the loudness is finite. An invalid
    // level makes gainToTarget return 0 dB.
    level.valid = measured.valid && std::isfinite(measured.integratedLufs);
    level.lufs = measured.integratedLufs;
    level.truePeakDbfs = measured.truePeakDbfs;
    return level;
}

double gainToTarget(const SongLevel& level, double targetLufs, double peakCeilingDbfs) {
    if (!level.valid) return 0.0;
    // The smaller gain wins. At -14 LUFS with a -2 dBFS peak, a target of -20 and a ceiling of
    // -1.5 give min(-6, 0.5) = -6 dB. At -25 LUFS with a -3 dBFS peak they give min(5, 1.5) = 1.5
    // dB, so the peak limits.
    return std::min(targetLufs - level.lufs, peakCeilingDbfs - level.truePeakDbfs);
}

void applyGain(StereoBuffer& mix, double gainDb) {
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] *= gain;
        mix.right[i] *= gain;
    }
}

StereoBuffer readSong(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return StereoBuffer();
    if (info.channels < 1 || info.frames <= 0) {
        sf_close(file);
        return StereoBuffer();
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    // Sizing by the frames actually read leaves no unread frames; a negative count becomes an
    // empty mix.
    StereoBuffer mix(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)));
    const auto channels = static_cast<std::size_t>(info.channels);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] = samples[i * channels];
        // A mono file feeds its only channel to both sides; with more than two channels only the
        // first two are kept.
        mix.right[i] = samples[i * channels + (channels > 1 ? 1 : 0)];
    }
    return mix;
}

}  // namespace datatools
