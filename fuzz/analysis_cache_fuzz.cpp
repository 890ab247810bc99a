// libFuzzer target: any bytes as a song's analysis cache file (data/audio/<song>.analysis), read as
// the start-up reads it; what it accepts is laid out as beats and printed as --beats prints it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "base/text_file.h"
#include "core/song_analysis_cache.h"
#include "demo/beats_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The song's fingerprint as the file names it, so the reader gets past that check.
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    const std::vector<std::string> tokens = democore::splitTokens(line);
    const std::string fingerprint = tokens.size() == 2 ? tokens[1] : "";
    const auto analysis = democore::parseAnalysisText(text, fingerprint);
    if (!analysis) return 0;
    (void)analysis->nearestBeat(analysis->lengthMs / 2);
    (void)analysis->envelopeMax(0, analysis->lengthMs);
    for (std::size_t i = 0; i < analysis->beats.size() && i < 8; ++i) (void)analysis->opensBar(i);
    (void)democore::beatsScriptFragment(*analysis, "fuzzed.ogg");
    return 0;
}
