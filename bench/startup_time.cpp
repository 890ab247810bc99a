// Time from launch to the first frame: the real program (until it logs "starting demo now!")
// beside the bare work on the same data done on one thread by a plain process, and their ratio.
// Both are child processes started the same way, alternating, and the medians are compared.
// Needs a display (run under xvfb-run); options: --program PATH, --rounds N (default 5).
#include <cstdio>
#include <cstring>
#include <thread>

#include "startup_run.h"

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    using namespace startup_bench;
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return bare::run(argv[2]);

    const RunFolder folder;
    const std::string engineProgram = program(argc, argv);
    const int count = rounds(argc, argv, 5);
    std::vector<double> engine, baseline;
    for (int round = 0; round < count; ++round) {
        const ChildResult e = runEngine(folder, engineProgram);
        const ChildResult b = runBare(folder);
        if (!e.ok || !b.ok) {
            std::fprintf(stderr, "round %d failed: %s%s\n", round, e.error.c_str(), b.error.c_str());
            return 1;
        }
        std::printf("round %d: engine %.3f s, bare work %.3f s\n", round, e.startupSeconds, b.startupSeconds);
        engine.push_back(e.startupSeconds);
        baseline.push_back(b.startupSeconds);
    }
    const double e = median(engine), b = median(baseline);
    std::printf("start-up to the first frame (median of %d, %dx%d, %u cores):\n", count, kWidth, kHeight,
                std::thread::hardware_concurrency());
    std::printf("  engine            %.3f s\n", e);
    std::printf("  bare work         %.3f s  (decode and upload every picture on one thread, render targets,\n"
                "                            fonts, script, shaders read and compiled, GL context)\n",
                b);
    std::printf("  ratio             %.2fx  (goal: at most 1.10x)\n", e / b);
    return 0;
}
