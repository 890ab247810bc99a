#include "app/production_recipes.h"

#include <cstdint>

#include "core/demo_system.h"
#include "demo/demo.h"
#include "poemdisk/poetry_disk.h"
#include "gui/gui_frame.h"

namespace democore {

namespace {

const char* const kScriptPath = "data/script.txt";

}  // namespace

ProductionRecipe demoRecipe(SceneRegistrar registerScenes) {
    ProductionRecipe recipe;
    recipe.title = kDemoTitle;
    recipe.create = [](const LaunchOptions&, const StartupDialog& dialog) -> std::unique_ptr<DemoContext> {
        return std::make_unique<Demo>(kDemoProduction, kScriptPath, dialog);
    };
    recipe.prepare = [registerScenes = std::move(registerScenes)](DemoContext& production) {
        // The create step above made a Demo.
        Demo& demo = static_cast<Demo&>(production);
        demogui::startGui(demo);
        if (registerScenes) registerScenes(demo);
    };
    return recipe;
}

ProductionRecipe poemDiskRecipe() {
    ProductionRecipe recipe;
    recipe.title = "Alvesund";
    recipe.create = [](const LaunchOptions&, const StartupDialog& dialog) -> std::unique_ptr<DemoContext> {
        // The disk's fades follow the run's millisecond counter: stepped in a stepped run (--step
        // or --fps), so that such a run and a replay in it repeat frame for frame.
        poemdisk::PoetryDisk::TickSource ticks = [] { return DemoSystem::instance().ticks(); };
        return std::make_unique<poemdisk::PoetryDisk>(kPoemDiskProduction, kScriptPath, dialog, ticks);
    };
    return recipe;
}

int demoMain(int argc, char** argv, const SceneRegistrar& registerScenes) {
    return productionMain(argc, argv, demoRecipe(registerScenes));
}

}  // namespace democore
