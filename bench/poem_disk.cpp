// Frame rate of the poem disk showing Alvesund's longest poem (49 lines of 3D text and the scroll
// bar) through the whole frame loop in a 1280x720 window. Run it under Xvfb after a build that
// made Alvesund's fonts:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_poem_disk
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/demo_application.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "poemdisk/poetry_disk.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"

namespace {

void longPoemFrame(benchmark::State& state) {
    using namespace democore;
    namespace fs = std::filesystem;
    const fs::path source = fs::path(ENGINE_SOURCE_DIR) / "alvesund" / "data";
    const fs::path folder = fs::temp_directory_path() / ("bench_poem_disk_" + std::to_string(getpid()));
    fs::create_directories(folder / "data");
    fs::copy(source / "poems", folder / "data/poems");
    fs::copy_file(source / "script.txt", folder / "data/script.txt");
    for (const char* generated : {"fonts", "graphics"}) fs::create_directory_symlink(source / generated, folder / "data" / generated);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    Log::reopen("log.txt");

    DemoSystem& system = DemoSystem::instance();
    system.initialise();
    std::uint32_t now = 0;
    auto disk = std::make_unique<poemdisk::PoetryDisk>(
        kPoemDiskProduction, "data/script.txt",
        [](StartupConfig& config) {
            config.acceptDefaults();
            config.setFullscreen(false);
            config.setSound(false);
            return config.setSize(1280, 720) && config.setSamples(0);
        },
        [&now] { return now += 20; });
    TextureManager::instance().loadImages();
    if (!FontManager::instance().addFont("debugfont", "data/fonts/testi.fnt", "testi_0.png")) {
        state.SkipWithError("no font: build Alvesund's data first");
    }
    TextureManager::instance().uploadTextures();
    if (system.windowWidth() != 1280) state.SkipWithError("no 1280x720 window (is a display there?)");

    int exitCode = 0;
    int frame = 0;
    // Title card and menu, then the longest poem, fully faded in.
    for (; frame < 200; ++frame) (void)runFrame(*disk, nullptr, frame, exitCode);
    disk->switchToPoem(3);
    for (int i = 0; i < 100; ++i, ++frame) (void)runFrame(*disk, nullptr, frame, exitCode);
    if (disk->state() != poemdisk::DiskState::poem) state.SkipWithError("the poem did not open");

    for (auto _ : state) benchmark::DoNotOptimize(runFrame(*disk, nullptr, frame++, exitCode));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    disk.reset();
    fs::current_path(previous);
    fs::remove_all(folder);
}
BENCHMARK(longPoemFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
