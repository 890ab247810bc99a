/*
 * Decides where a run's relative paths resolve and where its log goes. enterRunFolder picks the
 * working folder: an explicit -C folder, else the current one when it has data/, else the
 * program's own folder when that has data/. openRunLog tests whichever folder is current, so it
 * reflects that choice only when called after it.
 */
#include "app/run_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/log.h"
#include "platform/program_folder.h"

namespace democore {

namespace fs = std::filesystem;

bool enterRunFolder(const std::optional<std::string>& workDir, const std::string& program) {
    if (workDir) {
        // A failed chdir leaves errno set, and strerror reads it in the message below.
        if (chdir(workDir->c_str()) == 0) return true;
        std::fprintf(stderr, "%s: cannot run in %s: %s\n", program.c_str(), workDir->c_str(), std::strerror(errno));
        return false;
    }
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as no data/ here.
    if (fs::is_directory("data", error)) return true;
    const std::string besideProgram = platform::programFolder();
    // With no known program folder, or no data/ beside it, the run stays put and still succeeds;
    // only a bad -C returns false.
    if (besideProgram.empty() || !fs::is_directory(fs::path(besideProgram) / "data", error)) return true;
    // Nothing is lost when this fails: the run goes on where it was started, as before.
    fs::current_path(besideProgram, error);
    return true;
}

void openRunLog(const std::string& program) {
    // Writable, or the check failed for a reason other than a read-only or denied folder: the log
    // stays here.
    if (access(".", W_OK) == 0 || (errno != EROFS && errno != EACCES)) {
        Log::reopen("log.txt");
        return;
    }
    const std::string folder = platform::writableStateFolder(program);
    if (folder.empty()) {
        std::fprintf(stderr, "%s: this folder is read-only and no other could be found: no log is written\n",
                     program.c_str());
        Log::reopen("log.txt");
        return;
    }
    const std::string path = folder + "/log.txt";
    std::fprintf(stderr, "%s: this folder is read-only: the log is written to %s\n", program.c_str(), path.c_str());
    Log::reopen(path);
    // The log itself also records where it went.
    Log::line("the run's folder is read-only: the log is written here, to ", path);
}

}  // namespace democore
