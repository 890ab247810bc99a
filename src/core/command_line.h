// The command-line options that people and automation add to a run (tests, benchmarks, frame
// capture). Run with no arguments, the program behaves as it always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace democore {

struct LaunchOptions {
    std::optional<std::string> workDir;  // -C DIR
    bool noDialog = false;               // also implied by any single answer below
    std::optional<bool> fullscreen;      // --windowed / --fullscreen
    std::optional<int> width;            // --size WxH
    std::optional<int> height;
    std::optional<int> samples;  // --samples N: 0 or a power of two
    bool noSound = false;
    std::optional<int> frames;   // leave the loop after this many frames
    std::optional<int> stepMs;   // fixed demo-time step per frame
    std::optional<int> startMs;  // demo time to start at
    std::optional<std::string> captureDir;
    std::vector<int> captureTimes;  // ascending; empty: every frame is captured
    bool noWatch = false;           // no reload when the script or a shader is saved
    std::optional<std::string> exportPath;  // --export FILE: a video with the soundtrack
    std::optional<int> fps;                 // stepped clock at N frames a second
    bool flashCheck = false;                // photosensitivity check of a stepped run
    bool check = false;                     // --check: a stepped run that reports what is wrong
    bool json = false;                      // --json: the check's report as JSON
    std::optional<std::string> recordInputPath;  // --record-input FILE: every event taken
    std::optional<std::string> inputPath;        // --input FILE: a recording replayed
    // --beats [FILE]: print the song's beat and onsets as script blocks instead of running;
    // empty for the script's own song.
    std::optional<std::string> beatsOf;
    // --rocket [HOST[:PORT]]: keyed live from a sync editor; empty for the editor on this machine.
    std::optional<std::string> rocket;
    // --import-rocket FILE / --export-rocket FILE: a sync editor's file into the script's
    // splines, or the script's curves into such a file, instead of running.
    std::optional<std::string> importRocket;
    std::optional<std::string> exportRocket;
};

// What --check runs at unless told otherwise: small, and ten frames a second, which shows the
// flash check up to five flashes a second (--fps 60 shows it every frame of a real run).
constexpr int kCheckWidth = 320;
constexpr int kCheckHeight = 180;
constexpr int kCheckStepMs = 100;

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    LaunchOptions options;
    std::string error;  // for Error: what was wrong, for the user
};

// args excludes the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

std::string usageText(const std::string& programName);

}  // namespace democore
