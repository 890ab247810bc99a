// What a frame costs at several output sizes: the real program plays the same stepped stretch of
// the production at each size, the sizes alternating within each round, and the cost of its
// frame loop (from "starting demo now!" to "demo stopped!", so loading does not count) is
// compared with the cost at 1280x720 of the same round. Prints, per size, the median time a
// frame takes (wall clock, and processor time of all the program's threads) and the median of
// the per-round ratios to 1280x720.
// Needs a display (run under xvfb-run). Options: --program PATH, --rounds N (default 7),
// --sizes WxH,WxH,... (default 640x360,1280x720,1920x1080), --start MS (default 20000),
// --step MS (default 500), --frames N (default 60).
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "frame_loop_cost.h"

namespace {

using namespace startup_bench;

std::vector<std::string> sizeList(int argc, char** argv) {
    std::vector<std::string> sizes;
    std::stringstream list(option(argc, argv, "--sizes").value_or("640x360,1280x720,1920x1080"));
    for (std::string size; std::getline(list, size, ',');)
        if (!size.empty()) sizes.push_back(size);
    return sizes;
}

int intOption(int argc, char** argv, const char* name, int fallback) {
    const auto value = option(argc, argv, name);
    return value ? std::atoi(value->c_str()) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const RunFolder folder;
    const std::string engine = program(argc, argv);
    const std::vector<std::string> sizes = sizeList(argc, argv);
    const std::string reference = "1280x720";
    const int count = rounds(argc, argv, 7);
    const int startMs = intOption(argc, argv, "--start", 20000);
    const int stepMs = intOption(argc, argv, "--step", 500);
    const int frames = intOption(argc, argv, "--frames", 60);

    std::map<std::string, std::vector<double>> wall, processor, wallRatio, processorRatio;
    for (int round = 0; round < count; ++round) {
        std::map<std::string, LoopCost> costs;
        // Each round starts at another size, so none always runs first (or after the largest).
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string& size = sizes[(i + static_cast<std::size_t>(round)) % sizes.size()];
            const LoopCost cost = runLoop(folder, engine, size, startMs, stepMs, frames);
            if (!cost.ok) {
                std::fprintf(stderr, "round %d: the run at %s failed\n", round, size.c_str());
                return 1;
            }
            costs[size] = cost;
            std::printf("round %d %-9s %7.1f ms a frame, %7.1f ms of processor time\n", round, size.c_str(),
                        cost.wallSeconds * 1000 / frames, cost.processorSeconds * 1000 / frames);
        }
        for (const std::string& size : sizes) {
            wall[size].push_back(costs[size].wallSeconds * 1000 / frames);
            processor[size].push_back(costs[size].processorSeconds * 1000 / frames);
            if (costs.count(reference) != 0) {
                wallRatio[size].push_back(costs[size].wallSeconds / costs[reference].wallSeconds);
                processorRatio[size].push_back(costs[size].processorSeconds / costs[reference].processorSeconds);
            }
        }
    }
    std::printf("frame cost, %d frames from %d ms a step of %d ms apart (median of %d rounds, %u cores):\n", frames,
                startMs, stepMs, count, std::thread::hardware_concurrency());
    for (const std::string& size : sizes) {
        std::printf("  %-9s %7.1f ms a frame (ratio %.2f), %7.1f ms of processor time (ratio %.2f)\n", size.c_str(),
                    median(wall[size]), median(wallRatio[size]), median(processor[size]),
                    median(processorRatio[size]));
    }
    std::printf("  goal: 640x360 at most 0.35 of 1280x720 (its pixels alone give 0.25)\n");
    return 0;
}
