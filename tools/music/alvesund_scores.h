// The poem disk Alvesund's four songs: each its own key, tempo and mood, rendered by the same
// voices and arrangement as the demo's soundtrack.
#pragma once

#include <string>
#include <vector>

#include "score.h"

namespace datatools {

struct ScoredSong {
    std::string file;  // inside the audio folder
    Score score;
};

const std::vector<ScoredSong>& alvesundSongs();

}  // namespace datatools
