// Time from launch to the first frame: the real program (until it logs "starting demo now!")
// beside the bare work on the same data done on one thread by a plain process, and their ratio.
// Both are child processes started the same way, alternating, and the medians are compared, as
// are the rounds' own ratios.
// Needs a display (run under xvfb-run); options: --program PATH, --rounds N (default 5).
#include <cstdio>
#include <thread>

#include "startup_run.h"

int main(int argc, char** argv) {
    using namespace startup_bench;
    std::vector<double> engine, baseline, ratios;
    const int failed = measure(argc, argv, 5, [&](int round, const Round& r) {
        std::printf("round %d: engine %.3f s, bare work %.3f s\n", round, r.engine.startupSeconds,
                    r.bare.startupSeconds);
        engine.push_back(r.engine.startupSeconds);
        baseline.push_back(r.bare.startupSeconds);
        ratios.push_back(r.engine.startupSeconds / r.bare.startupSeconds);
    });
    if (failed != 0 || engine.empty()) return failed;
    const double e = median(engine), b = median(baseline);
    std::printf("start-up to the first frame (median of %zu, %dx%d, %u cores):\n", engine.size(), kWidth, kHeight,
                std::thread::hardware_concurrency());
    std::printf("  engine            %.3f s\n", e);
    std::printf("  bare work         %.3f s  (decode and upload every picture on one thread, render targets,\n"
                "                            fonts, script, shaders read and compiled, GL context)\n",
                b);
    std::printf("  ratio             %.2fx  (goal: at most 0.90x: faster than the serial work)\n", e / b);
    // Each round's two runs meet the same load, so their ratio is steadier on a busy machine.
    std::printf("  paired ratio      %.2fx  (median of the rounds' own ratios)\n", median(ratios));
    return 0;
}
