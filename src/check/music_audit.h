// The songs' loudness by EBU R128: integrated loudness and true peak of each whole song. A
// true peak above full scale clips; outside -23..-9 LUFS a song is far quieter or louder than
// programmes around it.
#pragma once

#include <optional>
#include <string>

#include "check/check_report.h"
#include "platform/loudness_meter.h"

namespace democheck {

inline constexpr double kQuietestLufs = -23.0;
inline constexpr double kLoudestLufs = -9.0;

// Decodes the whole file; nothing when it cannot be read or decoded.
std::optional<platform::Loudness> songLoudness(const std::string& path);

// A note with the figures, an error when the song clips, a warning when it is too quiet or
// too loud. A song that cannot be measured is reported where it failed to load.
void auditSong(Report& report, const std::string& path, const std::optional<platform::Loudness>& loudness);

}  // namespace democheck
