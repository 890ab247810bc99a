// Writes the mix as Ogg Vorbis through libsndfile, reproducibly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace datatools {

// Encodes at `quality` (0..1) to a temporary file and renames it over `path` when complete.
// Reports failure on standard error.
[[nodiscard]] bool writeOggVorbis(const std::string& path, const StereoBuffer& mix, double quality);

// libsndfile gives every new Ogg stream a serial number drawn from the clock. Rewriting it to a
// fixed value (and fixing each page's checksum) makes two encodings of one mix identical.
// Returns false when the bytes are not a well-formed sequence of Ogg pages.
[[nodiscard]] bool setOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial);

}  // namespace datatools
