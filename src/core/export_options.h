// What --export and --flash-check mean for the other launch options: the sizes and rates an
// export takes, and what it implies. Checked while the command line is read.
#pragma once

#include <string>

#include "core/command_line.h"

namespace democore {

constexpr int kMaxExportFps = 240;
constexpr int kDefaultExportFps = 60;
constexpr int kDefaultExportWidth = 1280;
constexpr int kDefaultExportHeight = 720;
// The encoders take even sizes only (4:2:0 colour); the limits keep the codecs' own.
constexpr int kMinExportSize = 32;
constexpr int kMaxExportSize = 8192;

// Checks the export and flash-check options together and fills in what --export implies;
// returns the message for the user, or empty when they hold together.
std::string completeExportOptions(LaunchOptions& options);

}  // namespace democore
