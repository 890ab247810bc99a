// Shared helpers of the data tools' tests: where the generated data is, running a tool, files.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tooltest {

inline std::string dataDir() { return std::string(ENGINE_SOURCE_DIR) + "/data"; }
inline std::string graphicsPath(const std::string& name) { return dataDir() + "/graphics/" + name; }

// Runs a shell command with its output discarded; returns its exit code (-1 if it did not exit).
inline int run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder under the test's working folder.
inline std::string scratchDir(const std::string& name) {
    const std::filesystem::path path = std::filesystem::current_path() / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

}  // namespace tooltest
