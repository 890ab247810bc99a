/*
 * Maps result codes to fixed texts for log lines, using each code's numeric value as the index
 * into one table.
 */
#include "platform/audio_result.h"

#include <array>

namespace platform {

namespace {
// Sixteen entries in the order of AudioResult's values 0 to 15, so a new code needs its text
// appended at the matching index.
constexpr std::array<const char*, 16> kTexts = {
    "No errors.",
    "Not enough memory or resources.",
    "An invalid parameter was passed to this function.",
    "An invalid object handle was used.",
    "The audio system has not been initialised.",
    "The audio system is already initialised.",
    "The audio subsystem could not be started.",
    "There is no audio driver with that index.",
    "The audio device could not be opened in the requested speaker mode.",
    "No audio device could be opened.",
    "The sound data is empty.",
    "Unsupported file or audio format.",
    "The sound data is malformed.",
    "The sound data ends before its announced end.",
    "The position is outside the sound.",
    "Every channel is in use.",
};
}  // namespace

const char* audioResultText(int code) {
    // A code outside the table, such as -1 or 16, gets the fallback text instead of a read past
    // the array.
    if (code < 0 || code >= static_cast<int>(kTexts.size())) return "Unknown error.";
    return kTexts[static_cast<std::size_t>(code)];
}

const char* audioResultText(AudioResult result) { return audioResultText(static_cast<int>(result)); }

}  // namespace platform
