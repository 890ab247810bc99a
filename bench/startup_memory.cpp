// Peak memory at the end of start-up: the real program beside the bare work on the same data (a
// process that creates the same textures, render targets and framebuffer storage, decoding one
// picture at a time), and beside the decoded data itself (pictures as RGBA plus the song file).
// Needs a display (run under xvfb-run); options: --program PATH, --rounds N (default 3).
#include <cstdio>
#include <cstring>

#include "startup_run.h"

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    using namespace startup_bench;
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return bare::run(argv[2]);

    const RunFolder folder;
    const std::string engineProgram = program(argc, argv);
    const int count = rounds(argc, argv, 3);
    std::vector<double> engineStartup, engineRun, baseline, decoded;
    for (int round = 0; round < count; ++round) {
        const ChildResult e = runEngine(folder, engineProgram);
        const ChildResult b = runBare(folder);
        if (!e.ok || !b.ok) {
            std::fprintf(stderr, "round %d failed: %s%s\n", round, e.error.c_str(), b.error.c_str());
            return 1;
        }
        std::printf("round %d: engine %.1f MiB at start-up, %.1f MiB over one frame; bare work %.1f MiB\n", round,
                    mebibytes(e.startupPeakBytes), mebibytes(e.runPeakBytes), mebibytes(b.startupPeakBytes));
        engineStartup.push_back(mebibytes(e.startupPeakBytes));
        engineRun.push_back(mebibytes(e.runPeakBytes));
        baseline.push_back(mebibytes(b.startupPeakBytes));
        decoded.push_back(mebibytes(b.decodedBytes));
    }
    const double e = median(engineStartup), b = median(baseline), d = median(decoded);
    std::printf("peak resident memory (median of %d, %dx%d):\n", count, kWidth, kHeight);
    std::printf("  engine at the end of start-up   %.1f MiB\n", e);
    std::printf("  engine over start-up and a frame %.1f MiB\n", median(engineRun));
    std::printf("  bare work (what GL needs)       %.1f MiB\n", b);
    std::printf("  decoded data                    %.1f MiB  (pictures as RGBA and the song file)\n", d);
    std::printf("  engine / bare work              %.2fx  (goal: at most 1.10x)\n", e / b);
    std::printf("  engine / decoded data           %.2fx\n", e / d);
    return 0;
}
