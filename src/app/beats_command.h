// --beats: listens to a song and prints the script blocks that time a production to it, instead of
// running the production.
#pragma once

#include <string>

namespace democore {

// Prints the fragment of `songPath` (empty: the song of data/script.txt) to standard output and
// returns 0; a song that is missing or cannot be decoded gives a message on standard error and 2.
// The script's own song keeps its analysis in the cache beside it.
int printBeats(const std::string& program, const std::string& songPath);

}  // namespace democore
