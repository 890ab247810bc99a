// What following curves costs a frame: the real program plays the same stepped stretch of the
// production twice a round, once with the shipped script and once with every float parameter of
// the Velmora namespace bound to a spline (holding the script's own number, so the picture is the
// same), in alternating order, and prints the median time a frame takes (wall clock, and the
// processor time of all the program's threads) and the median of the per-round ratios.
// Needs a display (run under xvfb-run). Options: --program PATH, --rounds N (default 7), --size WxH
// (default 640x360), --start MS (default 20000), --step MS (default 100), --frames N (default 200).
#include <cstdio>
#include <regex>

#include "frame_loop_cost.h"

namespace {

using namespace startup_bench;

int intOption(int argc, char** argv, const char* name, int fallback) {
    const auto value = option(argc, argv, name);
    return value ? std::atoi(value->c_str()) : fallback;
}

// Every "float NAME = NUMBER" line bound to a spline "bench_NAME" that holds NUMBER throughout,
// the spline files written beside the script. Returns how many were bound.
int bindEveryFloat(const RunFolder& folder) {
    const fs::path scriptPath = folder.run() / "data" / "script.txt";
    std::istringstream in(readFile(scriptPath));
    static const std::regex floatLine(R"(^(\s*float\s+(\w+)\s*=\s*)(-?[0-9.]+)\s*$)");
    std::string script;
    int bound = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, floatLine)) {
            const std::string name = "bench_" + match[2].str();
            const std::string value = match[3].str();
            std::ofstream(folder.run() / "data" / "splines" / (name + ".txt"))
                << "name = " << name << "\npoints = 2\ntype = 1\nstiffness = 0.5\ntension = 0\nbias = 0\n"
                << "controlpoint 0 = 0 " << value << " false -1\ncontrolpoint 1 = 300000 " << value << " false -1\n";
            line = match[1].str() + "spline " + name;
            ++bound;
        }
        script += line + "\n";
    }
    std::ofstream(scriptPath, std::ios::binary | std::ios::trunc) << script;
    return bound;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const RunFolder plain("_plain");
    const RunFolder curves("_curves");
    const int bound = bindEveryFloat(curves);
    const std::string engine = program(argc, argv);
    const std::string size = option(argc, argv, "--size").value_or("640x360");
    const int count = rounds(argc, argv, 7);
    const int startMs = intOption(argc, argv, "--start", 20000);
    const int stepMs = intOption(argc, argv, "--step", 100);
    const int frames = intOption(argc, argv, "--frames", 200);

    std::vector<double> wall[2], processor[2], wallRatio, processorRatio;
    for (int round = 0; round < count; ++round) {
        LoopCost costs[2];
        for (int i = 0; i < 2; ++i) {
            const int which = (i + round) % 2;  // neither always runs first
            costs[which] = runLoop(which == 0 ? plain : curves, engine, size, startMs, stepMs, frames);
            if (!costs[which].ok) {
                std::fprintf(stderr, "round %d: the %s run failed\n", round, which == 0 ? "plain" : "curves");
                return 1;
            }
        }
        for (int which = 0; which < 2; ++which) {
            wall[which].push_back(costs[which].wallSeconds * 1000 / frames);
            processor[which].push_back(costs[which].processorSeconds * 1000 / frames);
        }
        wallRatio.push_back(costs[1].wallSeconds / costs[0].wallSeconds);
        processorRatio.push_back(costs[1].processorSeconds / costs[0].processorSeconds);
        std::printf("round %d: plain %.2f ms, curves %.2f ms a frame (processor %.2f, %.2f ms)\n", round,
                    wall[0].back(), wall[1].back(), processor[0].back(), processor[1].back());
    }
    std::printf("frame cost at %s with %d float parameters following splines, %d frames from %d ms %d ms apart "
                "(median of %d rounds, %u cores):\n",
                size.c_str(), bound, frames, startMs, stepMs, count, std::thread::hardware_concurrency());
    std::printf("  plain  %7.2f ms a frame, %7.2f ms of processor time\n", median(wall[0]), median(processor[0]));
    std::printf("  curves %7.2f ms a frame, %7.2f ms of processor time\n", median(wall[1]), median(processor[1]));
    std::printf("  ratio  %7.3f (wall), %7.3f (processor); goal: at most 1.02\n", median(wallRatio),
                median(processorRatio));
    return 0;
}
