// Frame rate of an empty production: the whole frame loop (clock, messages, keys, update,
// clear, draw, swap) in a 1280x720 window without multisampling. Run it under Xvfb:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_frame_loop
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "demo/demo.h"
#include "app/demo_application.h"
#include "core/demo_system.h"
#include "base/log.h"

namespace {

void emptyFrame(benchmark::State& state) {
    using namespace democore;
    const auto folder = std::filesystem::temp_directory_path() / ("bench_frame_loop_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data/script.txt") << "democonfig\n{\nendtime = 2000000000;\n}\n";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    Log::reopen("log.txt");

    DemoSystem& system = DemoSystem::instance();
    system.initialise();
    auto demo = std::make_unique<Demo>(kDemoProduction, "data/script.txt", [](StartupConfig& config) {
        config.acceptDefaults();
        config.setFullscreen(false);
        return config.setSize(1280, 720) && config.setSamples(0);
    });
    demo->initScenes();
    demo->start();
    if (system.windowWidth() != 1280) state.SkipWithError("no 1280x720 window (is a display there?)");

    int exitCode = 0;
    int frame = 0;
    for (auto _ : state) benchmark::DoNotOptimize(runFrame(*demo, nullptr, frame++, exitCode));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    demo->stop();
    demo.reset();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(emptyFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
