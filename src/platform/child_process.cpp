/*
 * Starts a program found on PATH with a pipe into its standard input, streams bytes to it, and
 * reaps it; finish or kill closes the pipe and waits, and the destructor kills any child still
 * running.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace platform {

std::string findOnPath(const std::string& name) {
    if (name.empty()) return {};
    // A name containing a slash is taken as a path and checked directly, not searched for.
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry means the current folder.
        const std::string candidate = (std::filesystem::path(folder.empty() ? "." : folder) / name).string();
        struct stat info {};
        // Directories can pass the execute check, so only regular files count.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& argv) {
    if (argv.empty() || running()) return false;
    const std::string program = findOnPath(argv[0]);
    if (program.empty()) return false;
    int fds[2];
    // O_CLOEXEC keeps both ends out of the executed program; dup2 below gives the child a stdin
    // copy without that flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // A child that stops reading must fail our write, not kill the whole program.
    signal(SIGPIPE, SIG_IGN);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        // An ignored signal stays ignored across exec, so the child gets the default action back.
        signal(SIGPIPE, SIG_DFL);
        if (dup2(fds[0], STDIN_FILENO) < 0) _exit(127);
        execv(program.c_str(), args.data());
        _exit(127);
    }
    // The parent drops the read end, so once the child exits no reader is left and writes fail
    // instead of blocking.
    close(fds[0]);
    pid_ = pid;
    input_ = fds[1];
    return true;
}

bool ChildProcess::write(const void* data, std::size_t size) {
    if (input_ < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(input_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int ChildProcess::finish() {
    // Closing the pipe gives the child end of input; waitpid is retried whenever a signal
    // interrupts it.
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ <= 0) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    (void)finish();
}

}  // namespace platform
