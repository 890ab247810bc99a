// musicgen: synthesises the production's soundtrack from its score.
// Usage: musicgen DATA_DIR        writes DATA_DIR/audio/vantrelle.ogg
//        musicgen --score FILE    writes the score's timing (tools/music/score.txt) and nothing else
//        musicgen --alvesund DATA_DIR   writes the poem disk Alvesund's four songs into DATA_DIR/audio
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "alvesund_scores.h"
#include "loudness.h"
#include "ogg_writer.h"
#include "score.h"
#include "song.h"
#include "text_writer.h"

namespace {

constexpr const char* kSongFile = "vantrelle.ogg";
// Vorbis quality on the writer's 0..1 scale.
constexpr double kVorbisQuality = 0.5;

int usage() {
    std::fprintf(stderr, "usage: musicgen DATA_DIR | musicgen --score FILE | musicgen --alvesund DATA_DIR\n");
    return 2;
}

// Lossy encoding moves peaks a little; the mix aims this far below the ceiling and the written
// file is measured again.
constexpr double kEncodingMarginDb = 0.5;
// How many times a song is re-encoded at a lower gain while its encoded true peak still passes the
// ceiling.
constexpr int kEncodingAttempts = 3;

// Renders, levels, encodes and re-measures one song. It returns false when the mix is silent, the
// file cannot be written, or the encoded file misses the loudness target or the peak ceiling.
bool writeSong(const std::string& audioDir, const std::string& file, const datatools::Score& score) {
    using namespace datatools;
    const StereoBuffer mix = renderSong(score);
    const SongLevel rendered = measureSongLevel(mix);
    if (!rendered.valid) {
        std::fprintf(stderr, "musicgen: %s: the mix is silent, its loudness cannot be set\n", file.c_str());
        return false;
    }
    // The first gain aims at a ceiling lowered by the encoding margin, so the encoded peak has
    // room to rise.
    double gainDb = gainToTarget(rendered, kLoudnessTargetLufs, kTruePeakCeilingDbfs - kEncodingMarginDb);
    const std::string path = audioDir + "/" + file;
    SongLevel written;
    for (int attempt = 0; attempt < kEncodingAttempts; ++attempt) {
        // Each attempt starts again from the unlevelled mix, so gains never compound across
        // attempts.
        StereoBuffer levelled = mix;
        applyGain(levelled, gainDb);
        if (!writeOggVorbis(path, levelled, kVorbisQuality)) return false;
        written = measureSongLevel(readSong(path));
        if (!written.valid || written.truePeakDbfs <= kTruePeakCeilingDbfs) break;
        // Lowers the gain by the measured excess plus 0.1 dB: a written peak of -0.7 dBFS against
        // -1.0 lowers it by 0.4 dB. If the last attempt still exceeds the ceiling, its file stays
        // on disk and the check below fails.
        gainDb -= written.truePeakDbfs - kTruePeakCeilingDbfs + 0.1;
    }
    std::printf("musicgen: %s: %.1f s, 44100 Hz stereo, %.1f LUFS, true peak %.1f dBFS\n", path.c_str(),
                static_cast<double>(mix.frames()) / kSampleRate, written.lufs, written.truePeakDbfs);
    // Also fails when the peak forced the gain so low that the loudness falls more than the
    // tolerance below the target.
    if (!written.valid || written.truePeakDbfs > kTruePeakCeilingDbfs ||
        std::fabs(written.lufs - kLoudnessTargetLufs) > kLoudnessToleranceLu) {
        std::fprintf(stderr, "musicgen: %s misses the loudness target of %.1f LUFS (+-%.1f LU, true peak at most %.1f dBFS)\n",
                     path.c_str(), kLoudnessTargetLufs, kLoudnessToleranceLu, kTruePeakCeilingDbfs);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const datatools::Score& score = datatools::vantrelleScore();
    // This mode writes only the timing text and renders no audio.
    if (argc == 3 && std::strcmp(argv[1], "--score") == 0) {
        return datatools::writeTextFile(argv[2], datatools::describeScore(score, kSongFile)) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--alvesund") == 0) {
        const std::string audioDir = std::string(argv[2]) + "/audio";
        if (!datatools::ensureDirectory(audioDir)) return 1;
        // Stops at the first song that fails, leaving the later songs unwritten.
        for (const datatools::ScoredSong& song : datatools::alvesundSongs()) {
            if (!writeSong(audioDir, song.file, song.score)) return 1;
        }
        return 0;
    }
    // Any other single argument starting with a dash is rejected instead of being taken as a
    // directory.
    if (argc != 2 || argv[1][0] == '-') return usage();
    const std::string audioDir = std::string(argv[1]) + "/audio";
    if (!datatools::ensureDirectory(audioDir)) return 1;
    return writeSong(audioDir, kSongFile, score) ? 0 : 1;
}
