// Stepped runs of the shipped production with a script of the test's own: a folder that shares
// the shipped data but for its script (and any files the test adds), and the frames captured.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/frame_digest.h"
#include "support/read_file.h"

namespace shipped {

namespace fs = std::filesystem;

inline const fs::path kData = fs::path(ENGINE_SOURCE_DIR) / "data";
inline std::string script() { return readFile(kData / "script.txt"); }

// A production folder named `name` in the test's folder: the shipped data linked, the given
// script, and `files` (paths under data/ with their text) written beside them.
inline fs::path makeRunFolder(const std::string& name, const std::string& scriptText,
                              const std::vector<std::pair<std::string, std::string>>& files = {}) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    for (const auto& entry : fs::directory_iterator(kData)) {
        const std::string part = entry.path().filename().string();
        if (part == "script.txt") continue;
        bool own = false;
        for (const auto& [path, text] : files) own = own || path.rfind(part + "/", 0) == 0;
        if (!own) fs::create_symlink(entry.path(), folder / "data" / part);
    }
    std::ofstream(folder / "data" / "script.txt", std::ios::binary) << scriptText;
    for (const auto& [path, text] : files) {
        fs::create_directories((folder / "data" / path).parent_path());
        std::ofstream(folder / "data" / path, std::ios::binary) << text;
    }
    return folder;
}

// The shipped spline files as files of a run folder: a run that writes splines (a save, an
// import) then writes into a folder of its own, never into the shipped data.
inline std::vector<std::pair<std::string, std::string>> ownSplines() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(kData / "splines"))
        files.emplace_back("splines/" + entry.path().filename().string(), readFile(entry.path()));
    return files;
}

// Runs the production in `folder` at 240x180 without sound, with the timing options given, and
// returns the frames captured at `times` (paths, in time order).
inline std::vector<fs::path> captureFrames(const fs::path& folder, const std::string& timing,
                                           const std::vector<int>& times) {
    const fs::path captures = folder / "captures";
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() +
                                " --windowed --size 240x180 --samples 0 --no-sound " + timing + " --capture " +
                                captures.string() + " --capture-times " + captureTimesArgument(times) + " > " +
                                (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(folder / "output.txt");
    if (!fs::exists(captures)) return {};
    return capturedFrames(captures);
}

// The same frames as "time digest" lines.
inline std::vector<std::string> captureDigests(const fs::path& folder, const std::string& timing,
                                               const std::vector<int>& times) {
    std::vector<std::string> digests;
    const std::vector<fs::path> files = captureFrames(folder, timing, times);
    for (std::size_t i = 0; i < files.size() && i < times.size(); ++i)
        digests.push_back(std::to_string(times[i]) + " " + frameDigest(readPng(files[i].string())));
    return digests;
}

}  // namespace shipped
