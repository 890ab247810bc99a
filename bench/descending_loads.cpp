// Loading hits and spline points written in descending time order, the worst case for keeping
// a list sorted while it is filled: a trigger block through the script loader and a spline file
// through its reader.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/inert_production.h"
#include "base/log.h"
#include "core/sync_registry.h"
#include "script/script_loader.h"
#include "splines/spline.h"
#include "splines/spline_file.h"

namespace {

void descendingTriggerBlock(benchmark::State& state) {
    democore::Log::reopen("/dev/null");
    const int count = static_cast<int>(state.range(0));
    {
        std::ofstream out("descending_hits.txt", std::ios::trunc);
        out << "trigger hits\n{\n";
        for (int i = count; i > 0; --i) out << i * 10 << " 100\n";
        out << "}\n";
    }
    for (auto _ : state) {
        democore::InertProduction production;
        democore::ScriptLoader loader;
        (void)loader.load("descending_hits.txt", production);
    }
    democore::SyncRegistry::instance().clearAll();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(descendingTriggerBlock)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void descendingSplineFile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> lines{"name = falling", "type = 1"};
    for (int i = count; i > 0; --i) lines.push_back("controlpoint 0 = " + std::to_string(i * 10) + " 0.5 false -1");
    for (auto _ : state) {
        demomath::Spline spline;
        demomath::readSplineFileLines(lines, spline);
        benchmark::DoNotOptimize(spline.pointCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(descendingSplineFile)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
