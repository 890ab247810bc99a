// The analysis of a song kept beside it ("data/audio/<song>.analysis"), so a start-up reads it
// instead of listening to the whole song again. The file names the song's bytes it was made from
// (their length and a 64-bit FNV-1a hash): another song, or the song changed, and it is made anew.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/song_analysis.h"

namespace democore {

std::string analysisCachePath(const std::string& songPath);
std::string songFingerprint(const std::vector<std::uint8_t>& bytes);

// The cache file's text, and back. Reading refuses (nothing) a text of another version, of other
// bytes, cut short, or with a value that cannot be.
std::string analysisText(const SongAnalysis& analysis, const std::string& fingerprint);
std::optional<SongAnalysis> parseAnalysisText(const std::string& text, const std::string& fingerprint);

struct LoadedAnalysis {
    SongAnalysisResult result;
    bool fromCache = false;
    std::string cacheProblem;  // a cache that could not be written; the analysis is still good
};

// The cached analysis of the song when it belongs to the song's bytes; otherwise a new one, which
// then replaces the cache file whole (a reader never sees half of one). An empty cache path means
// no cache at all.
LoadedAnalysis loadSongAnalysis(const std::string& songPath, const std::string& cachePath,
                                const std::stop_token& stop = {});
// The cached analysis alone, when the cache belongs to the song's bytes: quick enough to wait for.
std::optional<SongAnalysis> readCachedSongAnalysis(const std::string& songPath, const std::string& cachePath);

}  // namespace democore
