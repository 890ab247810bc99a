// A production's program from start-up to shut-down: the wiring in a fixed order, the frame loop
// and the teardown, the same for every production type. What differs between the executables
// comes in a ProductionRecipe (see production_recipes.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "export/capture_schedule.h"
#include "core/command_line.h"
#include "core/demo_context.h"
#include "core/demo_system.h"
#include "core/production_startup.h"
#include "core/startup_config.h"

namespace platform {
class GLWindow;
}

namespace democore {

class Demo;
class FrameObserver;

// Writes the frame when the run captures and this frame is one of those asked for, and hands
// every frame to the observer (export, flash check, production check) when there is one.
class FrameCapturer {
public:
    explicit FrameCapturer(const LaunchOptions& options, FrameObserver* recorder = nullptr);
    void beginFrame();
    void frame(int index, int timeMs, const platform::GLWindow& window);

private:
    std::string dir_;
    CaptureSchedule schedule_;
    FrameObserver* recorder_ = nullptr;
};

// A run stopped by a signal ends with 128 + its number, as a shell reports a process the signal
// ended (130 for SIGINT, 143 for SIGTERM); a lost display ends it with platform::kExitDisplayLost.
constexpr int exitCodeForSignal(int signal) { return 128 + signal; }

// The production's title when the window title does not show the time.
constexpr const char* kDemoTitle = "Vantrelle";

// One frame in the production's fixed order. Returns whether to go on after it; exitCode takes
// the quit message's code when one was read, or the code of a stop signal or a lost display;
// quitRead (when given) is set when a quit message was read.
bool runFrame(DemoContext& production, FrameCapturer* capturer, int frameIndex, int& exitCode,
              const std::string& title = kDemoTitle, bool* quitRead = nullptr);

// What makes one executable's production: its title (window and dialog), how it is made (it
// reads its script, asks the dialog and opens the window) and what it gets once the pictures,
// fonts and shaders are there, before its scenes are initialised.
struct ProductionRecipe {
    std::string title;
    // Driven by its reader's keys and playing music of its own choosing (the poem disk): an
    // export keeps its keys and records the sound it plays (see FrameRecorder).
    bool interactive = false;
    std::function<std::unique_ptr<DemoContext>(const LaunchOptions&, const StartupDialog&)> create;
    std::function<void(DemoContext&)> prepare;
    // Once the production has started, before its first frame.
    std::function<void(DemoContext&, const LaunchOptions&)> started;
};

// Creates the production's scenes and registers them with the demo by name.
using SceneRegistrar = std::function<void(Demo&)>;

// The whole program: arguments, working folder, run. Returns the process exit code
// (2 for bad arguments).
int productionMain(int argc, char** argv, const ProductionRecipe& recipe);

// Opens the replayed input (--input) and the recording (--record-input) of a run; the problem
// for the user when one of them cannot be opened, empty when all is well.
std::string startInputFiles(const LaunchOptions& options);

// Runs the production in the current folder; returns the exit code.
int runProduction(const LaunchOptions& options, const ProductionRecipe& recipe);

// Checks the production in the current folder and prints the report; 1 when it found an
// error, 2 when the check could not run.
int runCheck(const LaunchOptions& options, const ProductionRecipe& recipe);

// Runs the start-up dialog, or with --no-dialog (or a single answer given) takes its defaults
// and then the single answers. False when the dialog was cancelled.
bool answerStartupDialog(StartupConfig& config, const LaunchOptions& options);

// "time = 12345 fps = 59.8802" in developer mode, the production's title otherwise.
std::string windowTitle(bool developerMode, int timeMs, float fps, const std::string& title = kDemoTitle);

}  // namespace democore
