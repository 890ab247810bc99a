// Where the log is opened: only in the folder the run happens in, once the options are read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

// Runs the program through the shell from the test's folder, with its output and errors in
// output.txt; gives the exit code, or -1 when the program did not exit normally, as when a signal
// killed it.
int run(const std::string& arguments) {
    const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(ENGINE_BINARY_DIR) + "/vantrelle " + arguments + " > output.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LogPlacement, RunsThatDoNotHappenHereLeaveThisFoldersLogAlone) {
    const std::string kept = "the log of an earlier run\n";
    fs::create_directories("elsewhere");
    struct Case {
        const char* arguments;
        int exitCode;
    };
    // Each case either ends before any run starts (help, version, an option missing its value, an
    // unknown option, a folder that is not there) or runs in another folder, so none may write
    // this folder's log.
    const Case cases[] = {{"--help", 0}, {"--version", 0}, {"--frames", 2}, {"--no-such-option", 2},
                          {"-C missing_folder", 2}, {"-C elsewhere --windowed --size 320x180 --samples 0 --frames 1", 0}};
    for (const auto& [arguments, exitCode] : cases) {
        SCOPED_TRACE(arguments);
        // Refilled before every case, so a write by any one run shows as a difference.
        std::ofstream("log.txt", std::ios::binary | std::ios::trunc) << kept;
        EXPECT_EQ(run(arguments), exitCode) << readFile("output.txt");
        EXPECT_EQ(readFile("log.txt"), kept);
    }
    // The run in the other folder logged there.
    EXPECT_NE(readFile("elsewhere/log.txt").find("initializing demo"), std::string::npos);
}

TEST(LogPlacement, SymbolicLinkNamedLogIsNotFollowed) {
    fs::create_directories("run");
    std::ofstream("precious.txt", std::ios::binary) << "keep me\n";
    // create_symlink fails if the name already exists, so a leftover from an earlier run in this
    // folder is removed first.
    fs::remove("run/log.txt");
    fs::create_symlink(fs::absolute("precious.txt"), "run/log.txt");
    EXPECT_EQ(run("-C run --windowed --size 320x180 --samples 0 --frames 1"), 0);
    EXPECT_EQ(readFile("precious.txt"), "keep me\n");
    EXPECT_NE(readFile("output.txt").find("symbolic link"), std::string::npos);
}

}  // namespace
