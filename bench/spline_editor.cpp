// The spline editor's frame at its widest zoom (100 ms a pixel) on a 1920 × 1080 window with a
// 50-point spline across the whole width: the curve is sampled once per millisecond, some
// 190,000 segments. "batched" is the editor as built (one vertex array); "immediate" draws the
// same segments one immediate-mode line each, as a line per sample would. Both include
// glFinish, so the software rasteriser's work is counted; "withoutCurve" is the rest of the
// frame. The run also reports whether the two ways give frames identical pixel for pixel. Run
// it under Xvfb with a screen of at least 1920 × 1080; with LP_NUM_THREADS=0 Mesa's software
// rasteriser works on the calling thread, so the CPU column holds the whole frame's work:
//   LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_spline_editor
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/demo_system.h"
#include "base/log.h"
#include "core/startup_config.h"
#include "gfx/font_manager.h"
#include "gfx/image.h"
#include "gfx/texture_manager.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_slider.h"
#include "gui/spline_editor_window.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPoints = 50;

// The curve as a line per sample, each in its own glBegin/glEnd.
class ImmediateCurveEditor : public demogui::SplineEditorWindow {
protected:
    void drawCurve(const demogui::SplineEditorMapping& axes, int from, int to) override {
        const Color4 red{1.0f, 0.0f, 0.0f, 1.0f};
        int px = axes.timeToX(from), py = axes.valueToY(spline().valueAt(from));
        for (int t = from; t < to; ++t) {
            const int x = axes.timeToX(t), y = axes.valueToY(spline().valueAt(t));
            demogui::drawLine(px, py, x, y, red);
            px = x;
            py = y;
        }
    }
};

// Everything but the curve: what the rest of the frame costs.
class CurvelessEditor : public demogui::SplineEditorWindow {
protected:
    void drawCurve(const demogui::SplineEditorMapping&, int, int) override {}
};

// A window, a font whose every printable character is a filled box, and the GUI set up on them;
// false when no 1920 × 1080 window could be had.
bool setUp() {
    static const bool ready = [] {
        const auto folder =
            std::filesystem::temp_directory_path() / ("bench_spline_editor_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        democore::Log::reopen("log.txt");
        democore::DemoSystem& system = democore::DemoSystem::instance();
        system.initialise();
        democore::StartupConfig config(true, democore::StartupConfig::kFallbackDesktop, {});
        config.acceptDefaults();
        config.setFullscreen(false);
        config.setSound(false);
        if (!config.setSize(kWidth, kHeight) || !system.openWindow(config)) return false;

        std::ofstream description("gui.fnt");
        description << "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n";
        for (int c = 32; c < 127; ++c) {
            description << "char id=" << c << " x=0 y=0 width=16 height=20 xoffset=0 yoffset=0 xadvance=18 page=0\n";
        }
        description.close();
        democore::Image page(32, 32);
        std::fill(page.pixels.begin(), page.pixels.end(), std::uint8_t{255});
        democore::TextureManager::instance().setImage("gui_0.png", page);
        democore::TextureManager::instance().uploadTextures();
        return democore::FontManager::instance().addFont("guifont", "gui.fnt", "gui_0.png") &&
               demogui::initialise(nullptr) && system.windowWidth() == kWidth;
    }();
    return ready;
}

// The editor at its place in view 2, widest zoom, with a wavy 50-point spline over the screen.
template <typename Editor>
std::unique_ptr<Editor> editorAtWidestZoom() {
    auto editor = std::make_unique<Editor>();
    editor->setRect(0, 100, kWidth, 550);
    editor->build();
    editor->template findChild<demogui::GUISlider>("slider_timezoom")->setValue(100.0f);
    (void)editor->handleInput();
    const int span = kWidth * 100;
    for (int k = 0; k < kPoints; ++k) {
        editor->spline().addPoint(k * span / (kPoints - 1), 0.5f + 0.4f * std::sin(static_cast<float>(k)));
    }
    return editor;
}

void drawFrame(demogui::GUIWindow& editor) {
    glClearColor(0.0f, 0.0f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    demogui::beginDraw();
    editor.draw();
    demogui::endDraw();
    glFinish();
}

std::vector<std::uint8_t> framePixels(demogui::GUIWindow& editor) {
    drawFrame(editor);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

template <typename Editor>
void editorFrame(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no 1920x1080 window (is a display of that size there?)");
        return;
    }
    auto editor = editorAtWidestZoom<Editor>();
    for (auto _ : state) drawFrame(*editor);
    const demogui::SplineEditorMapping axes = editor->axes();
    const int from = std::max(axes.xToTime(0), editor->spline().firstTime());
    const int to = std::min(axes.xToTime(kWidth), editor->spline().lastTime());
    state.counters["segments"] = static_cast<double>(to - from);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    if constexpr (std::is_same_v<Editor, CurvelessEditor>) return;
    // The two ways must give the same picture.
    auto batched = editorAtWidestZoom<demogui::SplineEditorWindow>();
    auto immediate = editorAtWidestZoom<ImmediateCurveEditor>();
    const std::vector<std::uint8_t> a = framePixels(*batched);
    const std::vector<std::uint8_t> b = framePixels(*immediate);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    state.counters["differing_pixels"] = static_cast<double>(differing);
}

void batched(benchmark::State& state) { editorFrame<demogui::SplineEditorWindow>(state); }
void immediate(benchmark::State& state) { editorFrame<ImmediateCurveEditor>(state); }
void withoutCurve(benchmark::State& state) { editorFrame<CurvelessEditor>(state); }

BENCHMARK(batched)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(immediate)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(withoutCurve)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
