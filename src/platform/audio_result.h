// Result codes of the audio layer, each with a short text for log lines.
#pragma once

namespace platform {

// The numbers are part of the log output ("(<code>)"), so existing values never change.
enum class AudioResult : int {
    ok = 0,
    memory = 1,
    invalidParam = 2,
    invalidHandle = 3,
    notInitialised = 4,
    alreadyInitialised = 5,
    subsystem = 6,
    invalidDriver = 7,
    outputCreateBuffer = 8,
    outputFailed = 9,
    fileEmpty = 10,
    formatUnsupported = 11,
    fileBad = 12,
    fileTruncated = 13,
    invalidPosition = 14,
    channelsExhausted = 15,
};

// "No errors." for ok, "Unknown error." for a value outside the table.
const char* audioResultText(AudioResult result);
const char* audioResultText(int code);

}  // namespace platform
