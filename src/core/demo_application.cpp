/*
 * Runs a production from its command line to its exit code. productionMain answers help, version
 * and argument errors itself, changes folder and opens the log, then hands over to runProduction.
 * runProduction sets the clock, recorder, startup dialog, demo, resources and shaders, then loops
 * over runFrame until the demo, a quit, a recorder failure or the frame limit ends the run, and
 * tears down afterwards. runFrame advances time and input before updating and drawing.
 * FrameCapturer writes scheduled frames as PNG files and feeds the recorder around each drawn
 * frame, with the singletons carrying state between these steps.
 */
#include "core/demo_application.h"

#include <GL/glew.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "core/capture_schedule.h"
#include "core/demo.h"
#include "core/frame_recorder.h"
#include "core/live_authoring.h"
#include "core/log.h"
#include "core/sync_registry.h"
#include "gfx/debug_text.h"
#include "gfx/font_manager.h"
#include "gfx/frame_capture.h"
#include "gfx/render_statistics.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_frame.h"
#include "math/color.h"
#include "math/random.h"
#include "platform/gl_window.h"

namespace democore {
namespace {

// The frame is cleared to this every frame; nothing in this production changes it.
Color3 clearColor(0.0f, 0.0f, 0.0f);

// A font is registered under name, read from the description file, with its texture; two names
// share one font.
struct FontRow {
    const char* name;
    const char* description;
    const char* texture;
};
constexpr FontRow kFonts[] = {
    {"debugfont", "data/fonts/testi.fnt", "testi_0.png"},         {"guifont", "data/fonts/testi.fnt", "testi_0.png"},
    {"textfont", "data/fonts/testi2.fnt", "testi2_0.png"},        {"corona", "data/fonts/corona.fnt", "corona_0.png"},
    {"traveling", "data/fonts/traveling.fnt", "traveling_0.png"},
};

// False when the run cannot go on: the driver has no framebuffer objects (already logged and
// shown to the user). Without a window there is no GL context, so only the pictures are read.
bool startResources(bool hasContext) {
    TextureManager& textures = TextureManager::instance();
    // Framebuffer objects need a GL context, so without one neither they nor the output size are
    // set up; this is the only way the function fails.
    if (hasContext && !textures.startFBOManager()) return false;
    if (hasContext) {
        const DemoSystem& system = DemoSystem::instance();
        textures.followOutput({system.windowWidth(), system.windowHeight()});
    }
    // Images are loaded even without a context; only the GPU work further on needs one.
    textures.loadImages();
    ShaderManager::instance().init();
    FontManager& fonts = FontManager::instance();
    // The font list is emptied before the table is added to it.
    fonts.clear();
    for (const FontRow& row : kFonts) {
        // A missing font is logged by the manager; the run goes on without it.
        (void)fonts.addFont(row.name, row.description, row.texture);
    }
    demomath::seedFromClock();
    return true;
}

}  // namespace

FrameCapturer::FrameCapturer(const LaunchOptions& options, FrameRecorder* recorder)
    : schedule_(options.captureTimes), recorder_(recorder) {
    // Without --capture, dir_ stays empty and frame() writes no pictures, but it still feeds the
    // recorder.
    if (!options.captureDir) return;
    dir_ = *options.captureDir;
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    // A folder that cannot be made is only logged: the run goes on, and each write's result is
    // ignored in frame().
    if (error) Log::line("could not create capture folder ", dir_);
}

void FrameCapturer::beginFrame() {
    if (recorder_ != nullptr) recorder_->beginFrame();
}

void FrameCapturer::frame(int index, int timeMs, const platform::GLWindow& window) {
    // Files are named by frame index; the schedule decides from demo time which frames are
    // written.
    if (!dir_.empty() && schedule_.shouldCapture(timeMs))
        (void)writeFramePng(captureFileName(dir_, index), window.getWidth(), window.getHeight());
    if (recorder_ != nullptr) recorder_->endFrame(timeMs);
}

bool runFrame(DemoContext& demo, FrameCapturer* capturer, int frameIndex, int& exitCode, const std::string& title) {
    DemoSystem& system = DemoSystem::instance();
    // Time is advanced first, so the beats, the title and the update all see this frame's time.
    system.frameUpdate();
    SyncRegistry::instance().updateBeats();
    system.setTitle(windowTitle(system.isDeveloperMode(), system.getTime(), system.getFps(), title));
    // The demo's own wish is read first; a quit message overrides it and is the only way exitCode
    // is set here.
    bool keepRunning = demo.keepRunning();
    const platform::MessageStep messages = system.processMessages();
    if (messages.quit) {
        keepRunning = false;
        exitCode = messages.quitCode;
    }
    // Debug text is cleared before keys and the update run, so whatever they write this frame is
    // what gets drawn.
    DebugText::instance().clear();
    system.handleKeys(demo);
    LiveAuthoring::instance().frame();
    demo.update();
    RenderStatistics::reset();
    demogui::sampleGuiInput();

    // Without a window (it could not be created) there is nothing to draw into.
    platform::GLWindow* window = system.window();
    if (window != nullptr && window->exists()) {
        if (capturer != nullptr) capturer->beginFrame();
        glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        demo.draw();
        demogui::drawGuiIfShown();
        if (!system.isGuiVisible()) DebugText::instance().draw();
        // The picture is read before swapBuffers, while the back buffer still holds this frame.
        if (capturer != nullptr) capturer->frame(frameIndex, system.getTime(), *window);
        system.swapBuffers();
    }
    return keepRunning;
}

std::string windowTitle(bool developerMode, int timeMs, float fps, const std::string& productionTitle) {
    // Outside developer mode the title is the production's; inside, it reads for example "time =
    // 1500 fps = 60".
    if (!developerMode) return productionTitle;
    std::ostringstream title;
    title << "time = " << timeMs << " fps = " << fps;
    return title.str();
}

bool answerStartupDialog(StartupConfig& config, const LaunchOptions& options) {
    // Without --no-dialog the dialog's own answer decides; otherwise defaults are taken,
    // overridden only by the options given, and the answer is always yes.
    if (!options.noDialog) return config.run();
    config.acceptDefaults();
    if (options.fullscreen) config.setFullscreen(*options.fullscreen);
    if (options.noSound) config.setSound(false);
    // The parser has checked both values, so neither setter can refuse them.
    if (options.width && options.height) (void)config.setSize(*options.width, *options.height);
    if (options.samples) (void)config.setSamples(*options.samples);
    return true;
}

int runProduction(const LaunchOptions& options, const ProductionRecipe& recipe) {
    DemoSystem& system = DemoSystem::instance();
    system.initialise();
    if (options.stepMs) system.useFixedStep(*options.stepMs);
    if (options.fps) system.useFrameRate(*options.fps);
    FrameRecorder recorder(options);
    // A recorder that cannot start is reported with exit code 1 before any window or demo is made.
    if (!recorder.preflight()) return 1;

    // Captures options and recipe by reference; it is called from within recipe.create, while both
    // are still alive.
    const StartupDialog dialog = [&options, &recipe](StartupConfig& config) {
        config.setTitle(recipe.title);
        const bool accepted = answerStartupDialog(config, options);
        // The pictures need no window: they decode on the other cores while it is being made
        // and the music is loaded.
        if (accepted) TextureManager::instance().startDecoding();
        return accepted;
    };
    std::unique_ptr<DemoContext> demo = recipe.create(options, dialog);
    if (!demo->isReady()) {
        demo.reset();
        // A demo that is not ready ends the run with 0, not an error code.
        return 0;
    }

    const platform::GLWindow* window = system.window();
    const bool hasContext = window != nullptr && window->exists();
    if (!startResources(hasContext)) {
        demo.reset();
        return 0;
    }
    if (recipe.prepare) recipe.prepare(*demo);
    // Textures and shaders go to the GPU only when there is a context; prepare runs before them in
    // either case.
    if (hasContext) {
        TextureManager::instance().uploadTextures();
        ShaderManager::instance().loadShaders();
    }
    LiveAuthoring::instance().begin(*demo, !options.noWatch);
    demo->initScenes();
    demo->start();
    // Seeking happens after start so that it moves the clock that start set going.
    if (options.startMs) system.seekTo(*options.startMs);

    int exitCode = 0;
    // Only a timeline production has an end; others are recorded until --frames or a quit.
    const auto* timeline = dynamic_cast<const Demo*>(demo.get());
    // A recorder that fails to start sets exitCode to 1, so the loop body never runs, but finish
    // is still called.
    if (!recorder.start("data/audio/" + system.getSong(), system.getTime(),
                        timeline != nullptr ? timeline->getEndTime() : INT_MAX, system.windowWidth(),
                        system.windowHeight())) {
        exitCode = 1;
    }
    FrameCapturer capturer(options, recorder.enabled() ? &recorder : nullptr);
    for (int frame = 0; exitCode == 0; ++frame) {
        const bool keepRunning = runFrame(*demo, &capturer, frame, exitCode, recipe.title);
        // With --frames 3, frames 0, 1 and 2 run and the loop leaves after the third.
        if (!keepRunning || recorder.failed() || (options.frames && frame + 1 >= *options.frames)) break;
    }
    // The recorder gets the loop's exit code and returns the final one.
    exitCode = recorder.finish(exitCode);

    // Live authoring ends before the demo stops; unused images and shaders are reported only after
    // the whole run.
    LiveAuthoring::instance().end();
    demo->stop();
    TextureManager::instance().dumpUnusedImages();
    ShaderManager::instance().dumpUnusedShaders();
    demo.reset();
    return exitCode;
}

int productionMain(int argc, char** argv, const ProductionRecipe& recipe) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // With argc 0 the production's title stands in for the program name in messages.
    const std::string program = std::filesystem::path(argc > 0 ? argv[0] : recipe.title).filename().string();
    const ParsedCommandLine parsed = parseCommandLine(args);
    switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            std::fputs(usageText(program).c_str(), stdout);
            return 0;
        case ParsedCommandLine::Action::Version:
            std::printf("%s %s\n", program.c_str(), ENGINE_VERSION);
            return 0;
        case ParsedCommandLine::Action::Error:
            std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), usageText(program).c_str());
            // Argument errors exit with 2 and print the usage text after the message.
            return 2;
        case ParsedCommandLine::Action::Run:
            break;
    }
    if (parsed.options.workDir) {
        // The folder is changed before the log is opened, so log.txt is written in the new folder.
        if (chdir(parsed.options.workDir->c_str()) != 0) {
            std::fprintf(stderr, "%s: cannot run in %s: %s\n", program.c_str(), parsed.options.workDir->c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    // Opened only now, where the run happens: --help, a bad argument or -C elsewhere leave the
    // log.txt of the starting folder alone.
    Log::reopen("log.txt");
    const int exitCode = runProduction(parsed.options, recipe);
    // Repeated log lines still held back are written before the exit code is returned.
    Log::flushRepeats();
    return exitCode;
}

}  // namespace democore
