#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace platform {

namespace {

// Descriptor of input i in the child: standard input, then 3, 4, ...
int childDescriptor(std::size_t input) { return input == 0 ? STDIN_FILENO : static_cast<int>(input) + 2; }

// Above every descriptor the child's inputs are moved to, so no move overwrites another pipe.
constexpr int kParkedDescriptors = 64;

}  // namespace

std::string findOnPath(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry means the current folder.
        const std::string candidate = (std::filesystem::path(folder.empty() ? "." : folder) / name).string();
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::start(const std::vector<std::string>& argv, int inputs) {
    if (argv.empty() || running() || inputs < 1) return false;
    const std::string program = findOnPath(argv[0]);
    if (program.empty()) return false;
    std::vector<int> readEnds;
    inputs_.assign(static_cast<std::size_t>(inputs), Input{});
    for (Input& input : inputs_) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            for (int fd : readEnds) close(fd);
            closeInputs();
            return false;
        }
        readEnds.push_back(fds[0]);
        input.fd = fds[1];
        // Our ends never block: a full pipe is waited for with poll, watching every input at once.
        fcntl(input.fd, F_SETFL, fcntl(input.fd, F_GETFL) | O_NONBLOCK);
    }
    // A child that stops reading must fail our write, not kill the whole program.
    signal(SIGPIPE, SIG_IGN);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : readEnds) close(fd);
        closeInputs();
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL);
        std::vector<int> parked;
        for (int fd : readEnds) parked.push_back(fcntl(fd, F_DUPFD_CLOEXEC, kParkedDescriptors));
        for (std::size_t i = 0; i < parked.size(); ++i) {
            // dup2 clears close-on-exec on the copy, so exactly these descriptors reach the program.
            if (parked[i] < 0 || dup2(parked[i], childDescriptor(i)) < 0) _exit(127);
        }
        execv(program.c_str(), args.data());
        _exit(127);
    }
    for (int fd : readEnds) close(fd);
    pid_ = pid;
    return true;
}

bool ChildProcess::sendQueued(Input& input) {
    while (input.sent < input.queued.size()) {
        const ssize_t written = ::write(input.fd, input.queued.data() + input.sent, input.queued.size() - input.sent);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        input.sent += static_cast<std::size_t>(written);
    }
    input.queued.clear();
    input.sent = 0;
    return true;
}

bool ChildProcess::waitWritable(int primary) {
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            const bool wanted = static_cast<int>(i) == primary || !inputs_[i].queued.empty();
            if (wanted && inputs_[i].fd >= 0) {
                watched.push_back({inputs_[i].fd, POLLOUT, 0});
                which.push_back(i);
            }
        }
        if (watched.empty()) return primary < 0;
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bool primaryReady = false;
        for (std::size_t w = 0; w < watched.size(); ++w) {
            const short events = watched[w].revents;
            if (events == 0) continue;
            // A closed reading end shows as an error here and as EPIPE on the write.
            if ((events & (POLLERR | POLLNVAL)) != 0) return false;
            if (static_cast<int>(which[w]) == primary) {
                primaryReady = true;
            } else if (!sendQueued(inputs_[which[w]])) {
                return false;
            }
        }
        if (primaryReady) return true;
    }
}

bool ChildProcess::write(const void* data, std::size_t size) {
    if (inputs_.empty() || inputs_[0].fd < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (!waitWritable(0)) return false;
        const ssize_t written = ::write(inputs_[0].fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ChildProcess::queue(int input, const void* data, std::size_t size) {
    if (input < 1 || input >= static_cast<int>(inputs_.size()) || inputs_[static_cast<std::size_t>(input)].fd < 0)
        return false;
    Input& target = inputs_[static_cast<std::size_t>(input)];
    const char* bytes = static_cast<const char*>(data);
    target.queued.insert(target.queued.end(), bytes, bytes + size);
    return sendQueued(target);
}

void ChildProcess::closeInputs() {
    for (Input& input : inputs_) {
        if (input.fd >= 0) close(input.fd);
    }
    inputs_.clear();
}

int ChildProcess::finish() {
    // Every input ends as soon as all of its bytes are written (standard input at once), so a
    // child that reads its inputs one after another still sees each end. A child that stopped
    // reading reports its failure through its exit code.
    if (pid_ > 0) {
        for (Input& input : inputs_) {
            if (input.fd >= 0 && input.queued.empty()) {
                close(input.fd);
                input.fd = -1;
            }
        }
        (void)waitWritable(-1);
    }
    closeInputs();
    if (pid_ <= 0) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    // Nothing is written to a child that is gone.
    for (Input& input : inputs_) input.queued.clear();
    (void)finish();
}

}  // namespace platform
