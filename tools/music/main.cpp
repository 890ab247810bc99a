// musicgen: synthesises the production's soundtrack from its score.
// Usage: musicgen DATA_DIR        writes DATA_DIR/audio/vantrelle.ogg
//        musicgen --score FILE    writes the score's timing (tools/music/score.txt) and nothing else
#include <cstdio>
#include <cstring>
#include <string>

#include "ogg_writer.h"
#include "score.h"
#include "song.h"
#include "text_writer.h"

namespace {

constexpr const char* kSongFile = "vantrelle.ogg";
constexpr double kVorbisQuality = 0.5;

int usage() {
    std::fprintf(stderr, "usage: musicgen DATA_DIR | musicgen --score FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const datatools::Score& score = datatools::vantrelleScore();
    if (argc == 3 && std::strcmp(argv[1], "--score") == 0) {
        return datatools::writeTextFile(argv[2], datatools::describeScore(score, kSongFile)) ? 0 : 1;
    }
    if (argc != 2 || argv[1][0] == '-') return usage();
    const std::string audioDir = std::string(argv[1]) + "/audio";
    if (!datatools::ensureDirectory(audioDir)) return 1;
    const datatools::StereoBuffer mix = datatools::renderSong(score);
    if (!datatools::writeOggVorbis(audioDir + "/" + kSongFile, mix, kVorbisQuality)) return 1;
    std::printf("musicgen: %s/%s: %.1f s, 44100 Hz stereo\n", audioDir.c_str(), kSongFile,
                static_cast<double>(mix.frames()) / datatools::kSampleRate);
    return 0;
}
