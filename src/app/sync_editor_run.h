// The run's link to a sync editor (--rocket): started once the production has read its script,
// in developer mode only, and given a turn at the start of every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/command_line.h"
#include "core/rocket_track.h"

namespace democore {

struct EditorAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 1338;
    bool operator==(const EditorAddress&) const = default;
};

// "HOST[:PORT]" as --rocket takes it; empty for the editor on this machine. Nothing for a port
// that is not a number from 1 to 65535.
std::optional<EditorAddress> parseEditorAddress(const std::string& text);

// The production's rows: the script's "bpm song" block, else its first other "bpm" block (by
// name), else the song's analysed tempo (when an analysis is there), else 120 beats a minute;
// the script's rows per beat.
rocket::RowTiming productionRowTiming();

// Starts the link when the options ask for it (one log line when it cannot be).
void startSyncEditor(const LaunchOptions& options);
// The link's turn in a frame: reads the editor, moves the clock, tells the row.
void syncEditorFrame();
// Ends the link; the parameters are the script's again.
void stopSyncEditor();

}  // namespace democore
