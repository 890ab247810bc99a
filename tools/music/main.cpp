// musicgen: synthesises the production's soundtrack from its score.
// Usage: musicgen DATA_DIR        writes DATA_DIR/audio/vantrelle.ogg
//        musicgen --score FILE    writes the score's timing (tools/music/score.txt) and nothing else
//        musicgen --alvesund DATA_DIR   writes the poem disk Alvesund's four songs into DATA_DIR/audio
#include <cstdio>
#include <cstring>
#include <string>

#include "alvesund_scores.h"
#include "ogg_writer.h"
#include "score.h"
#include "song.h"
#include "text_writer.h"

namespace {

constexpr const char* kSongFile = "vantrelle.ogg";
constexpr double kVorbisQuality = 0.5;

int usage() {
    std::fprintf(stderr, "usage: musicgen DATA_DIR | musicgen --score FILE | musicgen --alvesund DATA_DIR\n");
    return 2;
}

bool writeSong(const std::string& audioDir, const std::string& file, const datatools::Score& score) {
    const datatools::StereoBuffer mix = datatools::renderSong(score);
    if (!datatools::writeOggVorbis(audioDir + "/" + file, mix, kVorbisQuality)) return false;
    std::printf("musicgen: %s/%s: %.1f s, 44100 Hz stereo\n", audioDir.c_str(), file.c_str(),
                static_cast<double>(mix.frames()) / datatools::kSampleRate);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const datatools::Score& score = datatools::vantrelleScore();
    if (argc == 3 && std::strcmp(argv[1], "--score") == 0) {
        return datatools::writeTextFile(argv[2], datatools::describeScore(score, kSongFile)) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--alvesund") == 0) {
        const std::string audioDir = std::string(argv[2]) + "/audio";
        if (!datatools::ensureDirectory(audioDir)) return 1;
        for (const datatools::ScoredSong& song : datatools::alvesundSongs()) {
            if (!writeSong(audioDir, song.file, song.score)) return 1;
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') return usage();
    const std::string audioDir = std::string(argv[1]) + "/audio";
    if (!datatools::ensureDirectory(audioDir)) return 1;
    return writeSong(audioDir, kSongFile, score) ? 0 : 1;
}
