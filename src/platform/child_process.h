// A child program that reads what we write to it through pipes: its standard input and, when
// asked for, further inputs on file descriptors 3, 4, ... (ffmpeg's "pipe:3"). It runs in a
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

    // Runs argv[0] (looked up on PATH) with the rest as its arguments, with `inputs` pipes:
    // standard input, then file descriptors 3, 4, ... False when it cannot start.
    [[nodiscard]] bool start(const std::vector<std::string>& argv, int inputs = 1);
    // Writes all of the bytes to standard input. While the child is not reading it, the bytes
    // queued for the other inputs go on flowing, so a child that reads its inputs in its own
    // order never waits for us while we wait for it. False once the child has stopped reading.
    [[nodiscard]] bool write(const void* data, std::size_t size);
    // Hands bytes to input 1, 2, ... (descriptor 3, 4, ...) without waiting: what the pipe does
    // not take now is written on during later calls. False once the child has stopped reading.
    [[nodiscard]] bool queue(int input, const void* data, std::size_t size);
    // Writes what is still queued, closes the pipes and waits for the child; its exit code, or -1
    // when it was killed by a signal or never ran.
    int finish();
    // Ends the child at once and waits for it.
    void kill();
    bool running() const { return pid_ > 0; }

private:
    struct Input {
        int fd = -1;
        std::vector<char> queued;
        std::size_t sent = 0;  // bytes of `queued` already written
    };
    // Writes queued bytes of input i as far as the pipe takes them now; false on a broken pipe.
    bool sendQueued(Input& input);
    // Waits until `primary` can take bytes (or, with primary -1, until the queues are empty),
    // writing queued bytes of the other inputs meanwhile; false on a broken pipe.
    bool waitWritable(int primary);
    void closeInputs();

    pid_t pid_ = -1;
    std::vector<Input> inputs_;
};

}  // namespace platform
