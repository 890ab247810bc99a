// A child program that reads what we write to its standard input through a pipe. It runs in a
// process group of its own, so Ctrl+C in the terminal reaches only us and we decide its end.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The full path of an executable file named `name` in the folders of PATH; empty when none.
std::string findOnPath(const std::string& name);

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs argv[0] (looked up on PATH) with the rest as its arguments; false when it cannot start.
    [[nodiscard]] bool start(const std::vector<std::string>& argv);
    // Writes all of the bytes; false once the child has stopped reading (it ended or failed).
    [[nodiscard]] bool write(const void* data, std::size_t size);
    // Closes the pipe and waits for the child; its exit code, or -1 when it was killed by a
    // signal or never ran.
    int finish();
    // Ends the child at once and waits for it.
    void kill();
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace platform
