// The demo production's program from start-up to shut-down: the wiring in a fixed order, the
// frame loop and the teardown. The executables' main functions only name their scenes.
#pragma once

#include <functional>
#include <string>

#include "core/capture_schedule.h"
#include "core/command_line.h"
#include "core/demo_system.h"
#include "core/startup_config.h"

namespace platform {
class GLWindow;
}

namespace democore {

class Demo;
class FrameRecorder;

// Writes the frame when the run captures and this frame is one of those asked for, and hands
// every frame to the recorder (export, flash check) when there is one.
class FrameCapturer {
public:
    explicit FrameCapturer(const LaunchOptions& options, FrameRecorder* recorder = nullptr);
    void beginFrame();
    void frame(int index, int timeMs, const platform::GLWindow& window);

private:
    std::string dir_;
    CaptureSchedule schedule_;
    FrameRecorder* recorder_ = nullptr;
};

// One frame in the production's fixed order. Returns whether to go on after it; exitCode takes
// the quit message's code when one was read.
bool runFrame(Demo& demo, FrameCapturer* capturer, int frameIndex, int& exitCode);

// Creates the production's scenes and registers them with the demo by name.
using SceneRegistrar = std::function<void(Demo&)>;

// The whole program: arguments, working folder, run. Returns the process exit code
// (2 for bad arguments).
int demoMain(int argc, char** argv, const SceneRegistrar& registerScenes);

// Runs the production in the current folder; returns the exit code.
int runDemo(const LaunchOptions& options, const SceneRegistrar& registerScenes);

// Runs the start-up dialog, or with --no-dialog (or a single answer given) takes its defaults
// and then the single answers. False when the dialog was cancelled.
bool answerStartupDialog(StartupConfig& config, const LaunchOptions& options);

// "time = 12345 fps = 59.8802" in developer mode, the production's title otherwise.
std::string windowTitle(bool developerMode, int timeMs, float fps);

}  // namespace democore
