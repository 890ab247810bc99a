// The demo production's program from start-up to shut-down: the wiring in a fixed order, the
// frame loop and the teardown. The executables' main functions only name their scenes.
#pragma once

#include <functional>
#include <string>

#include "core/command_line.h"
#include "core/demo_system.h"
#include "core/startup_config.h"

namespace democore {

class Demo;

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
