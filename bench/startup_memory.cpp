// Peak memory at the end of start-up: the real program beside the bare work on the same data (a
// process that creates the same textures, render targets and framebuffer storage, decoding one
// picture at a time), and beside the decoded data itself (pictures as RGBA plus the song file).
// Needs a display (run under xvfb-run); options: --program PATH, --rounds N (default 3).
#include <cstdio>

#include "startup_run.h"

int main(int argc, char** argv) {
    using namespace startup_bench;
    std::vector<double> engineStartup, engineRun, baseline, decoded;
    const int failed = measure(argc, argv, 3, [&](int round, const Round& r) {
        std::printf("round %d: engine %.1f MiB at start-up, %.1f MiB over one frame; bare work %.1f MiB\n", round,
                    mebibytes(r.engine.startupPeakBytes), mebibytes(r.engine.runPeakBytes),
                    mebibytes(r.bare.startupPeakBytes));
        engineStartup.push_back(mebibytes(r.engine.startupPeakBytes));
        engineRun.push_back(mebibytes(r.engine.runPeakBytes));
        baseline.push_back(mebibytes(r.bare.startupPeakBytes));
        decoded.push_back(mebibytes(r.bare.decodedBytes));
    });
    if (failed != 0 || engineStartup.empty()) return failed;
    const double e = median(engineStartup), b = median(baseline), d = median(decoded);
    std::printf("peak resident memory (median of %zu, %dx%d):\n", engineStartup.size(), kWidth, kHeight);
    std::printf("  engine at the end of start-up    %.1f MiB\n", e);
    std::printf("  engine over start-up and a frame %.1f MiB\n", median(engineRun));
    std::printf("  bare work (what GL needs)        %.1f MiB\n", b);
    std::printf("  decoded data                     %.1f MiB  (pictures as RGBA and the song file)\n", d);
    std::printf("  engine / bare work               %.2fx  (goal: at most 1.10x)\n", e / b);
    std::printf("  engine / decoded data            %.2fx\n", e / d);
    return 0;
}
