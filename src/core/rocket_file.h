// The sync editor's saved file (".rocket", XML): its tracks by name with their keys. Reading keeps
// to what it needs (the sync element's rows, tracks and keys) and steps over everything else the
// editor writes (bookmarks, folding, colours, comments); a file that is not one, or a key it cannot
// read, is refused as a whole with the reason, so an import never takes half a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rocket_track.h"

namespace democore::rocket {

struct NamedTrack {
    std::string name;
    Track track;
};

struct SyncFile {
    std::uint32_t rows = 10000;  // the editor's row count, kept for the file written back
    std::vector<NamedTrack> tracks;
};

// The file's text read; nothing, with the reason in `problem`, when it is not a sync file.
std::optional<SyncFile> parseSyncFile(std::string_view text, std::string& problem);
// The file's text as the editor writes it.
std::string syncFileText(const SyncFile& file);

// The same with files: reading logs one line when it fails (the reason also in `problem`); writing goes through a temporary file
// renamed over the old one, so a failed write leaves the old file whole.
std::optional<SyncFile> readSyncFile(const std::string& path, std::string& problem);
bool writeSyncFile(const std::string& path, const SyncFile& file);

}  // namespace democore::rocket
