/*
 * Finds the running program's folder through the /proc/self/exe link, and picks the first writable
 * state folder from an ordered list of candidates.
 */
#include "platform/program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

std::string programFolder() {
    std::error_code error;
    // On Linux /proc/self/exe links to the program file; any error gives "".
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string writableStateFolder(const std::string& name) {
    std::vector<fs::path> candidates;
    // Only an absolute value is used; a relative or empty variable skips this candidate.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
        candidates.push_back(fs::path(state) / name);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        candidates.push_back(fs::path(home) / ".local/state" / name);
    }
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (!error) candidates.push_back(temporary / name);
    for (const fs::path& folder : candidates) {
        // The error from create_directories is not checked here: is_directory and access decide,
        // and a folder that fails them passes the turn to the next candidate.
        fs::create_directories(folder, error);
        if (fs::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0) return folder.string();
    }
    return {};
}

}  // namespace platform
