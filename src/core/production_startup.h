// The start shared by every production type: the start-up dialog and, when it is accepted, the
// window and the script's song behind the first loading bar.
#pragma once

#include <functional>
#include <optional>

#include "core/startup_config.h"

namespace democore {

// Shows the start-up dialog (or takes its answers otherwise); false when it was cancelled.
using StartupDialog = std::function<bool(StartupConfig&)>;

// Where a production's music comes from: the script's song (the demo), or songs of its own that
// it plays itself (the poem disk's jukebox), in which case no song is looked for.
enum class MusicSource { scriptSong, ownSongs };

// Makes the config (its defaults follow the script's developer mode) and asks the dialog. When it
// was accepted, opens the window and loads the script's song. Returns whether it was accepted.
bool startProduction(std::optional<StartupConfig>& config, const StartupDialog& dialog,
                     MusicSource music = MusicSource::scriptSong);

}  // namespace democore
