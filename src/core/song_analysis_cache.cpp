/*
 * Writes a SongAnalysis as a line-based text and reads it back, and decides whether to reuse that
 * text or analyse the song again. The text has a header and the song's fingerprint, then the
 * length, the grid, a counted onset list, a counted envelope list and a closing "end". The parser
 * reads the same sections in the same order through CacheReader and refuses the text when a
 * header, fingerprint, count or range disagrees. loadSongAnalysis fingerprints the song once,
 * tries the cache, and when the cache is refused it analyses the song and rewrites the cache
 * through a temporary file.
 */
#include "core/song_analysis_cache.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

#include "base/binary_file.h"
#include "base/text_file.h"

namespace democore {
namespace {

// Raised whenever the analysis changes, so caches of an older analysis are made anew.
constexpr const char* kHeader = "vantrelle song analysis 1";
// Twenty-four hours in milliseconds, the largest length accepted.
constexpr int kLongestSongMs = 24 * 3600 * 1000;
// The largest onset or envelope count accepted; it is checked before any item is read.
constexpr std::size_t kMostItems = 10'000'000;
// Used only for writing: the reader accepts any split into lines, as long as the total matches.
constexpr std::size_t kEnvelopePerLine = 16;

std::string formatted(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Reads the text line by line, each as its tokens; every read checks what it expects.
class CacheReader {
public:
    explicit CacheReader(const std::string& text) : in_(text) {}

    bool line(std::vector<std::string>& tokens) {
        std::string text;
        // Running out of text counts as a failure, so a file cut short is refused by whichever
        // read comes next.
        if (!std::getline(in_, text)) return false;
        tokens = splitTokens(text);
        return true;
    }
    // A line "<key> <n values>", its values in `values`.
    bool keyed(const char* key, std::size_t count, std::vector<std::string>& values) {
        // The key must be the first token, followed by exactly count values.
        if (!line(values) || values.size() != count + 1 || values[0] != key) return false;
        values.erase(values.begin());
        return true;
    }

private:
    std::istringstream in_;
};

bool number(const std::string& token, double& value) {
    std::size_t used = 0;
    try {
        // stod throws when there are no digits or the value is out of range; either case refuses
        // the token.
        value = std::stod(token, &used);
    } catch (...) {
        return false;
    }
    // Refuses trailing characters, as in "1.5x", and infinite or NaN values.
    return used == token.size() && std::isfinite(value);
}

bool whole(const std::string& token, long long low, long long high, long long& value) {
    double d = 0.0;
    // The value must be whole and within [low, high]: "3.0" passes as 3, and "3.5" fails.
    if (!number(token, d) || d != std::floor(d) || d < static_cast<double>(low) || d > static_cast<double>(high))
        return false;
    value = static_cast<long long>(d);
    return true;
}

bool readGrid(const std::vector<std::string>& values, BeatGrid& grid) {
    double bpm = 0.0, phase = 0.0;
    long long bar = 0;
    if (!number(values[0], bpm) || !number(values[1], phase) || !whole(values[2], 0, kBeatsPerBar - 1, bar)) return false;
    // A bpm of exactly 0 means there is no beat; grid is left as it was, and phase and bar get no
    // range check.
    if (bpm == 0.0) return true;  // no beat
    // bpm must lie between half the slowest and twice the fastest beat, and the phase within one
    // beat: at 120 bpm, 0 <= phase < 500 ms.
    if (bpm < kSlowestBeatBpm / 2.0 || bpm > kFastestBeatBpm * 2.0 || phase < 0.0 || phase >= 60000.0 / bpm) return false;
    grid = {bpm, phase, static_cast<int>(bar)};
    return true;
}

bool readOnsets(CacheReader& reader, std::size_t count, int lengthMs, std::vector<SongOnset>& onsets) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < count; ++i) {
        long long t = 0;
        double strength = 0.0;
        // Each onset time must lie within [0, lengthMs], which is why the length is read before
        // the onsets.
        if (!reader.line(tokens) || tokens.size() != 2 || !whole(tokens[0], 0, lengthMs, t) ||
            !number(tokens[1], strength) || strength < 0.0 || strength > 1.0)
            return false;
        onsets.push_back({static_cast<int>(t), static_cast<float>(strength)});
    }
    return true;
}

bool readEnvelope(CacheReader& reader, std::size_t count, std::vector<float>& envelope) {
    std::vector<std::string> tokens;
    while (envelope.size() < count) {
        // An empty line, or a line that would pass the count, refuses the file.
        if (!reader.line(tokens) || tokens.empty() || envelope.size() + tokens.size() > count) return false;
        for (const std::string& token : tokens) {
            double v = 0.0;
            // Each value must lie between 0 and 16.
            if (!number(token, v) || v < 0.0 || v > 16.0) return false;
            envelope.push_back(static_cast<float>(v));
        }
    }
    return true;
}

// Written under a name of its own and renamed over the old file once complete, so a reader (or
// another run writing at the same moment) never meets half a file.
bool replaceFile(const std::string& path, const std::string& text) {
    // Mixes the thread id's hash with the clock, so two writers in one process, or two runs, are
    // unlikely to pick the same temporary name. The modulus keeps the suffix short.
    const auto unique = std::hash<std::thread::id>{}(std::this_thread::get_id()) ^
                        static_cast<std::size_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return writeTextVia(path, text, path + "." + std::to_string(unique % 1000000007) + ".tmp");
}

}  // namespace

std::string analysisCachePath(const std::string& songPath) { return songPath + ".analysis"; }

std::string songFingerprint(const std::vector<std::uint8_t>& bytes) {
    // Each byte is xored in and the hash then multiplied, over every byte of the song.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char buffer[48];
    // A 1000-byte song gives "1000-" followed by 16 hex digits.
    std::snprintf(buffer, sizeof buffer, "%zu-%016llx", bytes.size(), static_cast<unsigned long long>(hash));
    return buffer;
}

std::string analysisText(const SongAnalysis& analysis, const std::string& fingerprint) {
    std::string text;
    text += std::string(kHeader) + "\n";
    text += "song " + fingerprint + "\n";
    text += "length " + std::to_string(analysis.lengthMs) + "\n";
    text += "grid " + formatted("%.6f", analysis.grid.bpm) + " " + formatted("%.3f", analysis.grid.phaseMs) + " " +
            std::to_string(analysis.grid.barPhase) + "\n";
    text += "onsets " + std::to_string(analysis.onsets.size()) + "\n";
    for (const SongOnset& onset : analysis.onsets)
        text += std::to_string(onset.timeMs) + " " + formatted("%.4f", onset.strength) + "\n";
    text += "envelope " + std::to_string(analysis.envelopeStepMs) + " " + std::to_string(analysis.envelope.size()) + "\n";
    for (std::size_t i = 0; i < analysis.envelope.size(); ++i) {
        text += formatted("%.5f", analysis.envelope[i]);
        // A newline follows every 16th value and the last one: 20 values make lines of 16 and 4.
        // An empty envelope writes no value lines, and a count of 0 reads none.
        text += (i + 1) % kEnvelopePerLine == 0 || i + 1 == analysis.envelope.size() ? "\n" : " ";
    }
    text += "end\n";
    return text;
}

std::optional<SongAnalysis> parseAnalysisText(const std::string& text, const std::string& fingerprint) {
    CacheReader reader(text);
    std::vector<std::string> values;
    // The header is compared as tokens, split the same way as the line read.
    if (!reader.line(values) || values != splitTokens(kHeader)) return std::nullopt;
    SongAnalysis analysis;
    long long length = 0, count = 0, step = 0;
    if (!reader.keyed("song", 1, values) || values[0] != fingerprint) return std::nullopt;
    // The length must be at least 1 ms.
    if (!reader.keyed("length", 1, values) || !whole(values[0], 1, kLongestSongMs, length)) return std::nullopt;
    analysis.lengthMs = static_cast<int>(length);
    if (!reader.keyed("grid", 3, values) || !readGrid(values, analysis.grid)) return std::nullopt;
    if (!reader.keyed("onsets", 1, values) || !whole(values[0], 0, kMostItems, count)) return std::nullopt;
    if (!readOnsets(reader, static_cast<std::size_t>(count), analysis.lengthMs, analysis.onsets)) return std::nullopt;
    // The step must be 1 to 60000 ms; envelopeMax divides by it.
    if (!reader.keyed("envelope", 2, values) || !whole(values[0], 1, 60000, step) ||
        !whole(values[1], 0, kMostItems, count))
        return std::nullopt;
    analysis.envelopeStepMs = static_cast<int>(step);
    if (!readEnvelope(reader, static_cast<std::size_t>(count), analysis.envelope)) return std::nullopt;
    if (!reader.line(values) || values.size() != 1 || values[0] != "end") return std::nullopt;
    // Beats are not stored in the file, so they are placed again from the grid and length just
    // read.
    analysis.placeBeats();
    return analysis;
}

std::optional<SongAnalysis> readCachedSongAnalysis(const std::string& songPath, const std::string& cachePath) {
    std::vector<std::uint8_t> song;
    std::vector<std::uint8_t> cached;
    // The song is read only to compute its fingerprint.
    if (!readFileBytes(songPath, song) || !readFileBytes(cachePath, cached)) return std::nullopt;
    return parseAnalysisText(std::string(cached.begin(), cached.end()), songFingerprint(song));
}

LoadedAnalysis loadSongAnalysis(const std::string& songPath, const std::string& cachePath, const std::stop_token& stop) {
    LoadedAnalysis loaded;
    std::vector<std::uint8_t> song;
    if (!readFileBytes(songPath, song)) {
        loaded.result.problem = "cannot read " + songPath;
        return loaded;
    }
    const std::string fingerprint = songFingerprint(song);
    std::vector<std::uint8_t> cached;
    // A cache that cannot be read, or that is refused, falls through to a fresh analysis.
    if (!cachePath.empty() && readFileBytes(cachePath, cached)) {
        if (auto analysis = parseAnalysisText(std::string(cached.begin(), cached.end()), fingerprint)) {
            loaded.result.analysis = std::move(analysis);
            loaded.fromCache = true;
            return loaded;
        }
    }
    // The song's bytes are moved only after the fingerprint has been taken, since analyseSong
    // takes them over.
    loaded.result = analyseSong(std::move(song), songPath, stop);
    // A failed write is reported on its own; the fresh analysis is returned either way.
    if (loaded.result.analysis && !cachePath.empty() &&
        !replaceFile(cachePath, analysisText(*loaded.result.analysis, fingerprint)))
        loaded.cacheProblem = "could not write " + cachePath;
    return loaded;
}

}  // namespace democore
