// The song analysis: how long listening to the production's 215-second song takes on one core
// (decoding, aubio's two onset detectors, the beat grid, the envelope), and the real program's
// start-up with the analysis cached beside the song and not, with the time until the analysis is
// ready after the first frame. The start-up part needs a display (run under xvfb-run).
// Options: --program PATH, --rounds N (default 3).
#include <sched.h>
#include <time.h>

#include <cstdio>
#include <thread>

#include "core/song_analysis.h"
#include "startup_run.h"

namespace {

using namespace startup_bench;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

fs::path song() { return fs::path(ENGINE_SOURCE_DIR) / "data" / "audio" / "vantrelle.ogg"; }

// run/data with the production's parts linked in, but an audio folder of its own, so the cache
// written beside the song stays in this folder.
class AnalysisRunFolder {
public:
    AnalysisRunFolder() {
        root_ = fs::temp_directory_path() / ("song_analysis_bench_" + std::to_string(::getpid()));
        fs::create_directories(run() / "data" / "audio");
        const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
        fs::copy_file(data / "script.txt", run() / "data" / "script.txt");
        for (const char* part : {"shaders", "graphics", "fonts"})
            fs::create_directory_symlink(data / part, run() / "data" / part);
        fs::create_symlink(song(), run() / "data" / "audio" / "vantrelle.ogg");
        ::mkfifo((run() / "log.txt").c_str(), 0600);
    }
    ~AnalysisRunFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path root() const { return root_; }
    fs::path run() const { return root_ / "run"; }
    fs::path cache() const { return run() / "data" / "audio" / "vantrelle.ogg.analysis"; }

private:
    fs::path root_;
};

struct StartRound {
    bool ok = false;
    double startup = 0.0;  // launch to "starting demo now!"
    double ready = 0.0;    // "starting demo now!" to the analysis line
    std::string line;
};

// The program in a window until its analysis line is logged, then asked to quit.
StartRound runUntilAnalysed(const AnalysisRunFolder& folder, const std::string& program) {
    StartRound result;
    const int log = ::open((folder.run() / "log.txt").c_str(), O_RDWR | O_NONBLOCK);
    const std::vector<std::string> args = {program, "-C", folder.run().string(), "--windowed", "--size", "1280x720",
                                           "--samples", "0"};
    const auto start = Clock::now();
    const pid_t pid = spawn(args, folder.root(), -1);
    LineReader reader(log);
    std::string line;
    Clock::time_point started{};
    while (reader.next(line)) {
        if (line.find("starting demo now!") != std::string::npos) {
            started = Clock::now();
            result.startup = seconds(started - start);
        } else if (line.find("song analysis") != std::string::npos) {
            result.ready = seconds(Clock::now() - started);
            result.line = line.size() > 24 ? line.substr(24) : line;
            result.ok = line.find("song analysis of") != std::string::npos;
            break;
        }
    }
    ::kill(pid, SIGTERM);  // the window's close: the program quits as from the window
    std::thread drain([&reader] {
        std::string rest;
        while (reader.next(rest, 2000)) {
        }
    });
    // Killed outright should the quit not be heard.
    bool ended = false;
    for (int waited = 0; waited < 200 && !ended; ++waited) {
        ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        (void)::waitpid(pid, nullptr, 0);
    }
    drain.join();
    ::close(log);
    return result;
}

void startUps(const std::string& program, int rounds) {
    const AnalysisRunFolder folder;
    std::vector<double> coldStart, coldReady, warmStart, warmReady;
    for (int round = 1; round <= rounds; ++round) {
        std::error_code ignored;
        fs::remove(folder.cache(), ignored);
        const StartRound cold = runUntilAnalysed(folder, program);
        const StartRound warm = runUntilAnalysed(folder, program);
        if (!cold.ok || !warm.ok) {
            std::printf("round %d failed: %s | %s\n", round, cold.line.c_str(), warm.line.c_str());
            continue;
        }
        std::printf("round %d: uncached start-up %.3f s, analysis ready %.3f s later; cached start-up %.3f s, "
                    "ready %.3f s later\n  %s\n  %s\n",
                    round, cold.startup, cold.ready, warm.startup, warm.ready, cold.line.c_str(), warm.line.c_str());
        coldStart.push_back(cold.startup);
        coldReady.push_back(cold.ready);
        warmStart.push_back(warm.startup);
        warmReady.push_back(warm.ready);
    }
    if (coldStart.empty()) return;
    std::printf("start-up to the first frame and the analysis after it (median of %zu, 1280x720, %u cores):\n",
                coldStart.size(), std::thread::hardware_concurrency());
    std::printf("  uncached   start-up %.3f s, analysis ready %.3f s after it\n", median(coldStart), median(coldReady));
    std::printf("  cached     start-up %.3f s, analysis ready %.3f s after it\n", median(warmStart), median(warmReady));
}

void analysisOnOneCore(int rounds) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    (void)sched_setaffinity(0, sizeof one, &one);
    std::vector<double> wall, cpu;
    democore::SongAnalysisResult result;
    for (int round = 1; round <= rounds; ++round) {
        const auto begin = Clock::now();
        const double cpuBegin = threadCpuSeconds();
        result = democore::analyseSongFile(song().string());
        cpu.push_back(threadCpuSeconds() - cpuBegin);
        wall.push_back(seconds(Clock::now() - begin));
        std::printf("round %d: %.3f s on the clock, %.3f s of the core\n", round, wall.back(), cpu.back());
    }
    if (!result.analysis) {
        std::printf("the song could not be analysed: %s\n", result.problem.c_str());
        return;
    }
    std::printf("analysis of %s (%.1f s of music) on one core (median of %d):\n", song().c_str(),
                result.analysis->lengthMs / 1000.0, rounds);
    std::printf("  %.3f s of the core (%.3f s on the clock)  (goal: under 2 s)\n", median(cpu), median(wall));
    std::printf("  %.2f bpm, %zu beats, %zu onsets\n", result.analysis->grid.bpm, result.analysis->beats.size(),
                result.analysis->onsets.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = rounds(argc, argv, 3);
    // The program's runs first: the one-core setting below would be inherited by them.
    startUps(program(argc, argv), n);
    analysisOnOneCore(n);
    return 0;
}
