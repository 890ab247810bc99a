// The cost of the program's frame loop in a stepped run: wall time and processor time of all its
// threads from "starting demo now!" to "demo stopped!", so that loading does not count.
#pragma once

#include <unistd.h>

#include <sstream>

#include "startup_run.h"

namespace startup_bench {

// Processor time of a process so far, all its threads, in seconds; 0 when it cannot be read.
inline double processorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields follow its closing parenthesis.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct LoopCost {
    bool ok = false;
    double wallSeconds = 0;
    double processorSeconds = 0;
};

// One stepped run at one size; the loop's cost is measured between its first and last log line.
inline LoopCost runLoop(const RunFolder& folder, const std::string& program, const std::string& size, int startMs,
                 int stepMs, int frames) {
    LoopCost cost;
    const int log = ::open((folder.run() / "log.txt").c_str(), O_RDWR | O_NONBLOCK);
    const std::vector<std::string> args = {program,    "-C",      folder.run().string(), "--windowed", "--size",
                                           size,       "--samples", "0",                 "--no-sound", "--start",
                                           std::to_string(startMs), "--step", std::to_string(stepMs), "--frames",
                                           std::to_string(frames)};
    const pid_t pid = spawn(args, folder.root(), -1);
    LineReader reader(log);
    std::string line;
    Clock::time_point loopStart{};
    double cpuAtStart = 0;
    bool started = false;
    while (reader.next(line)) {
        if (!started && line.find("starting demo now!") != std::string::npos) {
            loopStart = Clock::now();
            cpuAtStart = processorSeconds(pid);
            started = true;
        } else if (started && line.find("demo stopped!") != std::string::npos) {
            cost.wallSeconds = seconds(Clock::now() - loopStart);
            cost.processorSeconds = processorSeconds(pid) - cpuAtStart;
            cost.ok = true;
            break;
        }
    }
    std::thread drain([&reader] {
        std::string rest;
        while (reader.next(rest, 2000)) {
        }
    });
    long long peak = 0;
    const int code = reap(pid, peak);
    drain.join();
    ::close(log);
    if (code != 0) cost.ok = false;
    return cost;
}

}  // namespace startup_bench
