// Opens the system object's own window (and GL context) for tests of code that draws in window
// coordinates, once per test binary (and again after a test has reset the system object).
#pragma once

#include "core/demo_system.h"
#include "core/startup_config.h"
#include "platform/gl_window.h"
#include "support/gl_test_context.h"

inline bool openDemoWindow() {
    // The shared test context keeps the video system and the GL driver loaded until the process
    // ends, also after the system object closes its window at exit.
    if (!GLTestContext::get().ok()) return false;
    democore::DemoSystem& system = democore::DemoSystem::instance();
    // Opened again when a test of the same binary has reset the system object meanwhile.
    const platform::GLWindow* window = system.window();
    if (window != nullptr && window->exists()) return true;
    system.initialise();
    democore::StartupConfig config(true, democore::StartupConfig::kFallbackDesktop, {});
    config.acceptDefaults();
    config.setFullscreen(false);
    config.setSound(false);
    return config.setSize(GLTestContext::kWidth, GLTestContext::kHeight) && system.openWindow(config);
}

// Use at the top of a test that draws into the system object's window.
#define REQUIRE_DEMO_WINDOW()                                       \
    do {                                                            \
        ASSERT_TRUE(openDemoWindow()) << "no window could be made"; \
        GLTestContext::resetState();                                \
    } while (0)
