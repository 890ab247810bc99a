// CPU cost of the developer GUI per frame, for each view, in a 1920x1080 window: input
// sampling, routing and drawing with the production's GUI font. The CPU column is the frame
// thread's own time; the Time column also waits for the software renderer to finish. Run it
// from anywhere under Xvfb:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_gui
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "base/log.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_frame.h"
#include "gui/gui_manager.h"
#include "gui/input_snapshot.h"
#include "platform/gl_window.h"

namespace {

namespace fs = std::filesystem;
using namespace democore;

// The checkout's data folder, found from this program's place in the build tree.
fs::path sourceData() { return fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "data"; }

struct GuiFixture {
    GuiFixture() {
        folder = fs::temp_directory_path() / ("bench_gui_" + std::to_string(getpid()));
        fs::create_directories(folder / "data/graphics");
        std::ofstream(folder / "data/script.txt") << "democonfig\n{\nendtime = 2000000000;\n}\n";
        fs::create_directory_symlink(sourceData() / "fonts", folder / "data/fonts");
        fs::create_symlink(sourceData() / "graphics/testi_0.png", folder / "data/graphics/testi_0.png");
        previous = fs::current_path();
        fs::current_path(folder);
        Log::reopen("log.txt");

        DemoSystem::instance().initialise();
        demo = std::make_unique<Demo>(kDemoProduction, "data/script.txt", [](StartupConfig& config) {
            config.acceptDefaults();
            config.setFullscreen(false);
            return config.setSize(1920, 1080) && config.setSamples(0);
        });
        TextureManager::instance().loadImages();
        TextureManager::instance().uploadTextures();
        ready = FontManager::instance().addFont("guifont", "data/fonts/testi.fnt", "testi_0.png") &&
                DemoSystem::instance().windowWidth() == 1920;
        demogui::startGui(*demo);
        ready = ready && demogui::GUIManager::instance().viewWindows(1).size() >= 3;
    }
    ~GuiFixture() {
        demo.reset();
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    fs::path folder, previous;
    std::unique_ptr<Demo> demo;
    bool ready = false;
};

GuiFixture& fixture() {
    static GuiFixture f;
    return f;
}

void guiFrame(benchmark::State& state) {
    GuiFixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("no 1920x1080 window or no GUI font (is a display there?)");
        return;
    }
    demogui::GUIManager& manager = demogui::GUIManager::instance();
    // Ctrl + digit held for one routing pass selects the view.
    demogui::InputSnapshot select = demogui::input();
    select.keysDown.set(17);
    select.keysDown.set(static_cast<std::size_t>('0' + state.range(0)));
    demogui::setInput(select);
    manager.handleInput();

    platform::GLWindow* window = DemoSystem::instance().window();
    window->input().mouseMoved(960.0f, 900.0f);
    for (auto _ : state) {
        demogui::sampleGuiInput();
        benchmark::DoNotOptimize(manager.handleInput());
        manager.draw();
        glFinish();
    }
    state.SetLabel(demogui::GUIManager::viewName(manager.getCurrentView()));
}
BENCHMARK(guiFrame)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
