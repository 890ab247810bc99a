#include "app/production_recipes.h"

#include <cstdint>

#include "core/demo_system.h"
#include "core/music_signals.h"
#include "core/song_analysis_service.h"
#include "demo/demo.h"
#include "poemdisk/poetry_disk.h"
#include "export/video_export.h"
#include "gui/gui_frame.h"
#include "params/params.h"
#include "params/signal_values.h"
#include "splines/spline_values.h"

namespace democore {

namespace {

const char* const kScriptPath = "data/script.txt";

}  // namespace

void followSplines() {
    Params::instance().setTimedValueSource([splines = demomath::splineValueSource()](const std::string& kind,
                                                                                    const std::string& name) {
        return kind == "signal" ? signalTimedValue(name) : splines(kind, name);
    });
}

ProductionRecipe demoRecipe(SceneRegistrar registerScenes) {
    ProductionRecipe recipe;
    recipe.title = kDemoTitle;
    recipe.create = [](const LaunchOptions&, const StartupDialog& dialog) -> std::unique_ptr<DemoContext> {
        followSplines();
        return std::make_unique<Demo>(kDemoProduction, kScriptPath, dialog);
    };
    recipe.prepare = [registerScenes = std::move(registerScenes)](DemoContext& production) {
        // The create step above made a Demo.
        Demo& demo = static_cast<Demo&>(production);
        demogui::startGui(demo);
        if (registerScenes) registerScenes(demo);
    };
    // The song's analysis (the beat grid and waveform of the GUI, the onset and beat signals) and
    // its samples (the other signals). Runs that step their clock or export a video are
    // automation: they wait for the samples but never for an analysis; a cached one is read
    // before the first frame, so a replayed session snaps to the same beats. Outside developer
    // mode only a cached analysis is read, so a party machine does no analysing.
    recipe.started = [](DemoContext&, const LaunchOptions& options) {
        const DemoSystem& system = DemoSystem::instance();
        if (system.getSong().empty()) return;
        const std::string song = "data/audio/" + system.getSong();
        const bool repeatable = options.stepMs || options.fps || options.exportPath;
        MusicSignals::instance().load(song);
        if (repeatable) MusicSignals::instance().waitForSong();
        if (repeatable || !system.isDeveloperMode())
            SongAnalysisService::instance().readCacheNow(song);
        else
            SongAnalysisService::instance().start(song);
    };
    return recipe;
}

ProductionRecipe poemDiskRecipe() {
    ProductionRecipe recipe;
    recipe.title = "Alvesund";
    recipe.interactive = true;
    recipe.create = [](const LaunchOptions& options, const StartupDialog& dialog) -> std::unique_ptr<DemoContext> {
        poemdisk::PoetryDisk::TickSource ticks;
        if (options.stepMs || options.fps) {
            // The disk reads its clock once per update, that is once per frame: its k-th reading
            // is frame k's time, exactly as the demo clock's in a stepped run or an export.
            ticks = [stepMs = options.stepMs.value_or(0), fps = options.fps.value_or(0),
                     frame = 0LL]() mutable {
                const long long k = frame++;
                return static_cast<std::uint32_t>(stepMs > 0 ? k * stepMs : frameTimeMs(0, k, fps));
            };
        }
        followSplines();
        return std::make_unique<poemdisk::PoetryDisk>(kPoemDiskProduction, kScriptPath, dialog, ticks);
    };
    return recipe;
}

int demoMain(int argc, char** argv, const SceneRegistrar& registerScenes) {
    return productionMain(argc, argv, demoRecipe(registerScenes));
}

}  // namespace democore
