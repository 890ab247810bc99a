#include "app/demo_application.h"

#include <GL/glew.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "app/beats_command.h"
#include "app/run_folder.h"
#include "app/sync_file_commands.h"
#include "app/sync_editor_run.h"
#include "authoring/live_authoring.h"
#include "base/log.h"
#include "check/production_check.h"
#include "core/input_recorder.h"
#include "core/input_replay.h"
#include "demo/demo.h"
#include "export/capture_schedule.h"
#include "export/frame_recorder.h"
#include "core/music_signals.h"
#include "core/song_analysis_service.h"
#include "core/sync_registry.h"
#include "gfx/debug_text.h"
#include "gfx/font_manager.h"
#include "gfx/frame_capture.h"
#include "gfx/render_statistics.h"
#include "gfx/shader_problems.h"
#include "gfx/shader_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_frame.h"
#include "gui/gui_recovery.h"
#include "math/color.h"
#include "math/random.h"
#include "platform/display_loss.h"
#include "platform/file_listing.h"
#include "platform/gl_window.h"
#include "platform/stop_signals.h"
#include "platform/virtual_display.h"

namespace democore {
namespace {

// The frame is cleared to this every frame; nothing in this production changes it.
Color3 clearColor(0.0f, 0.0f, 0.0f);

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
    if (hasContext && !textures.startFBOManager()) return false;
    if (hasContext) {
        const DemoSystem& system = DemoSystem::instance();
        textures.followOutput({system.windowWidth(), system.windowHeight()});
    }
    textures.loadImages();
    ShaderManager::instance().init();
    FontManager& fonts = FontManager::instance();
    fonts.clear();
    for (const FontRow& row : kFonts) {
        // A missing font is logged by the manager; the run goes on without it.
        (void)fonts.addFont(row.name, row.description, row.texture);
    }
    demomath::seedFromClock();
    return true;
}

// A stop signal or a lost display ends the run as the quit message does, with a code of its
// own; 0 while neither came. A lost display has been logged by the window.
int interruption(const platform::MessageStep& messages) {
    if (messages.displayLost) return platform::kExitDisplayLost;
    const int signal = platform::caughtStopSignal();
    if (signal == 0) return 0;
    Log::line(platform::signalName(signal), " received: ending the run");
    return exitCodeForSignal(signal);
}

}  // namespace

std::string startInputFiles(const LaunchOptions& options) {
    DemoSystem& system = DemoSystem::instance();
    system.replayInput(nullptr);
    if (options.inputPath && options.recordInputPath) {
        std::error_code error;
        if (std::filesystem::equivalent(*options.inputPath, *options.recordInputPath, error))
            return "--record-input would write over the file that --input replays: " + *options.recordInputPath;
    }
    std::string error;
    if (options.inputPath) {
        auto replay = std::make_unique<InputReplay>();
        if (!replay->load(*options.inputPath, error)) return "cannot read input file " + *options.inputPath + ": " + error;
        system.replayInput(std::move(replay));
    }
    if (options.recordInputPath && !InputRecorder::instance().start(*options.recordInputPath, error))
        return "cannot record input to " + *options.recordInputPath + ": " + error;
    return {};
}

FrameCapturer::FrameCapturer(const LaunchOptions& options, FrameObserver* recorder)
    : schedule_(options.captureTimes), recorder_(recorder) {
    if (!options.captureDir) return;
    dir_ = *options.captureDir;
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    if (error) Log::line("could not create capture folder ", dir_);
}

void FrameCapturer::beginFrame() {
    if (recorder_ != nullptr) recorder_->beginFrame();
}

void FrameCapturer::frame(int index, int timeMs, const platform::GLWindow& window) {
    if (!dir_.empty() && schedule_.shouldCapture(timeMs))
        (void)writeFramePng(captureFileName(dir_, index), window.getWidth(), window.getHeight());
    if (recorder_ != nullptr) recorder_->endFrame(timeMs);
}

bool runFrame(DemoContext& demo, FrameCapturer* capturer, int frameIndex, int& exitCode, const std::string& title,
              bool* quitRead) {
    DemoSystem& system = DemoSystem::instance();
    system.frameUpdate();
    SyncRegistry::instance().updateBeats();
    system.setTitle(windowTitle(system.isDeveloperMode(), system.getTime(), system.getFps(), title));
    bool keepRunning = demo.keepRunning();
    const platform::MessageStep messages = system.processMessages();
    if (messages.quit) {
        keepRunning = false;
        exitCode = messages.quitCode;
        if (quitRead != nullptr) *quitRead = true;
    }
    if (const int code = interruption(messages); code != 0) {
        keepRunning = false;
        exitCode = code;
    }
    DebugText::instance().clear();
    system.handleKeys(demo);
    LiveAuthoring::instance().frame();
    syncEditorFrame();
    SongAnalysisService::instance().poll();
    MusicSignals::instance().frame(system.getTime());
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
        if (capturer != nullptr) capturer->frame(frameIndex, system.getTime(), *window);
        system.swapBuffers();
    }
    return keepRunning;
}

std::string windowTitle(bool developerMode, int timeMs, float fps, const std::string& productionTitle) {
    if (!developerMode) return productionTitle;
    std::ostringstream title;
    title << "time = " << timeMs << " fps = " << fps;
    return title.str();
}

bool answerStartupDialog(StartupConfig& config, const LaunchOptions& options) {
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
    FrameRecorder recorder(options, recipe.interactive);
    // A video or a flash report follows the production as it plays through, never round a loop.
    system.setLoopAllowed(!recorder.enabled());
    if (!recorder.preflight()) return 1;
    recorder.prepareSound();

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
        // The dialog gives way to Ctrl+C as to its cancel button.
        return interruption({});
    }

    const platform::GLWindow* window = system.window();
    const bool hasContext = window != nullptr && window->exists();
    if (!startResources(hasContext)) {
        demo.reset();
        return 0;
    }
    if (recipe.prepare) recipe.prepare(*demo);
    if (hasContext) {
        TextureManager::instance().uploadTextures();
        ShaderManager::instance().loadShaders();
    }
    LiveAuthoring::instance().begin(*demo, !options.noWatch);
    demo->initScenes();
    demo->start();
    // After the start, so that work on its own thread takes nothing from the start-up.
    if (recipe.started) recipe.started(*demo, options);
    if (options.startMs) system.seekTo(*options.startMs);
    startSyncEditor(options);

    int exitCode = 0;
    // Only a timeline production has an end; others are recorded until --frames or their own end.
    const auto* timeline = dynamic_cast<const Demo*>(demo.get());
    if (!recorder.start("data/audio/" + system.getSong(), system.getTime(),
                        timeline != nullptr ? std::optional<int>(timeline->getEndTime()) : std::nullopt,
                        system.windowWidth(), system.windowHeight())) {
        exitCode = 1;
    }
    FrameCapturer capturer(options, recorder.enabled() ? &recorder : nullptr);
    for (int frame = 0; exitCode == 0; ++frame) {
        const bool keepRunning = runFrame(*demo, &capturer, frame, exitCode, recipe.title);
        if (!keepRunning || recorder.failed() || (options.frames && frame + 1 >= *options.frames)) break;
    }
    // A production that ended itself (Escape in the poem disk's menu) has not been interrupted.
    exitCode = recorder.finish(exitCode, !demo->keepRunning());
    // However the loop ended, edits the author has not saved are kept in recovery files.
    demogui::writeRecoveryFiles();
    flushInputRecording();

    stopSyncEditor();
    LiveAuthoring::instance().end();
    SongAnalysisService::instance().stop();
    MusicSignals::instance().clear();
    demo->stop();
    TextureManager::instance().dumpUnusedImages();
    ShaderManager::instance().dumpUnusedShaders();
    demo.reset();
    return exitCode;
}

namespace {

// The files the engine reads whatever the production does: the script, the fonts of the font
// table with their pages, and the start-up dialog's picture.
std::set<std::string> engineFiles() {
    std::set<std::string> files = {"data/script.txt"};
    std::map<std::string, std::string> pictures;
    const auto listed = platform::listFiles(TextureManager::kGraphicsFolder, true);
    for (const auto& file : listed) pictures[file.key] = file.realName;
    for (const FontRow& row : kFonts) {
        files.insert(row.description);
        if (auto page = pictures.find(row.texture); page != pictures.end())
            files.insert(TextureManager::kGraphicsFolder + page->second);
    }
    const std::string dialogPicture = StartupConfig::choosePicture(listed);
    if (!dialogPicture.empty()) files.insert(StartupConfig::kPictureFolder + dialogPicture);
    return files;
}

// Where a check's time goes, in the log: wall-clock and processor seconds (all threads) of each
// stage since the previous one.
class StageTimes {
public:
    void stage(const char* name) {
        const auto now = std::chrono::steady_clock::now();
        const std::clock_t cpu = std::clock();
        Log::line("check: ", name, " took ", std::chrono::duration<double>(now - wall_).count(), " s, ",
                  static_cast<double>(cpu - cpu_) / CLOCKS_PER_SEC, " s of processor time");
        wall_ = now;
        cpu_ = cpu;
    }

private:
    std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
    std::clock_t cpu_ = std::clock();
};

// Frames go by unseen; on a terminal a line says how far the check has come.
void reportPass(int pass, int passes, const std::string& title) {
    if (isatty(STDERR_FILENO) == 0) return;
    std::fprintf(stderr, "checking %s: playing it %s\n", title.c_str(),
                 pass == 1 ? "through" : "again without its text");
    (void)passes;
}

}  // namespace

int runCheck(const LaunchOptions& options, const ProductionRecipe& recipe) {
    DemoSystem& system = DemoSystem::instance();
    system.initialise();
    if (options.stepMs) system.useFixedStep(*options.stepMs);
    if (options.fps) system.useFrameRate(*options.fps);
    democheck::ProductionCheck check(options, recipe.title);
    // The check plays the whole production once through, whatever keys a replay presses.
    system.setLoopAllowed(false);
    StageTimes times;

    const StartupDialog dialog = [&options, &recipe](StartupConfig& config) {
        config.setTitle(recipe.title);
        return answerStartupDialog(config, options);
    };
    std::unique_ptr<DemoContext> demo = recipe.create(options, dialog);
    const platform::GLWindow* window = system.window();
    const bool hasContext = window != nullptr && window->exists();
    if (!demo->isReady() || !hasContext || !startResources(true)) {
        demo.reset();
        std::fprintf(stderr, "cannot check %s: no window with OpenGL could be opened (see log.txt)\n",
                     recipe.title.c_str());
        return 2;
    }
    if (recipe.prepare) recipe.prepare(*demo);
    TextureManager::instance().uploadTextures();
    ShaderManager::instance().loadShaders();
    std::vector<std::string> shaders = shaderProblems(LiveAuthoring::kShaderFolder);
    demo->initScenes();
    demo->start();
    if (!check.begin(*demo, std::move(shaders))) {
        std::fprintf(stderr, "cannot check %s: %s\n", recipe.title.c_str(), check.error().c_str());
        demo.reset();
        return 2;
    }

    times.stage("start-up (script, pictures, fonts, shaders, scenes)");

    FrameCapturer capturer(options, check.observer());
    int exitCode = 0;
    // Closing the window, Ctrl+C or a termination request ends the check without a report: half
    // a production checked must not pass for a whole one.
    bool interrupted = false;
    do {
        reportPass(check.pass(), 2, recipe.title);
        int frames = 0;
        for (int frame = 0;; ++frame) {
            check.beforeFrame(system.getTime());
            const bool keepRunning = runFrame(*demo, &capturer, frame, exitCode, recipe.title, &interrupted);
            frames = frame + 1;
            // A stop signal or a lost display leaves its code.
            interrupted = interrupted || exitCode != 0;
            if (!keepRunning || interrupted || check.passDone(system.getTime()) || (options.frames && frame + 1 >= *options.frames))
                break;
        }
        Log::line("check: pass ", check.pass(), " drew ", frames, " frames");
        times.stage(check.pass() == 1 ? "pass 1 (as shipped)" : "pass 2 (without text)");
    } while (!interrupted && check.nextPass());
    if (interrupted) {
        std::fprintf(stderr, "%s: check interrupted: no report\n", recipe.title.c_str());
        check.abandon();
        demo->stop();
        demo.reset();
        return exitCode != 0 ? exitCode : 2;
    }

    const democheck::Report report = check.finish(engineFiles());
    times.stage("findings (files, music, legibility)");
    demo->stop();
    demo.reset();
    const std::string text = options.json ? democheck::formatJson(report) : democheck::formatText(report);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return report.exitCode();
}

int productionMain(int argc, char** argv, const ProductionRecipe& recipe) {
    const std::vector<std::string> args(argv + 1, argv + argc);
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
            return 2;
        case ParsedCommandLine::Action::Run:
            break;
    }
    if (parsed.options.check) {
        // A check shows nothing and plays nothing; without a display it makes a virtual one.
        platform::preferSilentAudio();
        if (platform::noDisplay()) {
            const std::string problem = platform::restartOnVirtualDisplay(std::vector<std::string>(argv, argv + argc));
            std::fprintf(stderr, "%s: cannot check: %s\n", program.c_str(), problem.c_str());
            return 2;
        }
    }
    if (!enterRunFolder(parsed.options.workDir, program)) return 2;
    // Not a run: nothing is logged, and log.txt is left as it was.
    if (parsed.options.beatsOf) return printBeats(program, *parsed.options.beatsOf);
    // Opened only now, where the run happens: --help, a bad argument or -C elsewhere leave the
    // log.txt of the starting folder alone.
    openRunLog(program);
    // They write the production's files instead of playing it; the log keeps what they wrote.
    if (parsed.options.importRocket || parsed.options.exportRocket) {
        const int written = parsed.options.importRocket ? importSyncFile(program, *parsed.options.importRocket)
                                                        : exportSyncFile(program, *parsed.options.exportRocket);
        Log::flushRepeats();
        return written;
    }
    if (const std::string problem = startInputFiles(parsed.options); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
        Log::line(problem);
        return 2;
    }
    platform::catchStopSignals();
    const int exitCode = parsed.options.check ? runCheck(parsed.options, recipe) : runProduction(parsed.options, recipe);
    flushInputRecording();
    Log::flushRepeats();
    return exitCode;
}

}  // namespace democore
