// Opens the system object's own window (and GL context) for tests of code that draws in window
// coordinates, once per test binary.
#pragma once

#include "core/demo_system.h"
#include "core/startup_config.h"
#include "support/gl_test_context.h"

inline bool openDemoWindow() {
    static const bool open = [] {
        // The shared test context keeps the video system and the GL driver loaded until the process
        // ends, also after the system object closes its window at exit.
        if (!GLTestContext::get().ok()) return false;
        democore::DemoSystem& system = democore::DemoSystem::instance();
        system.initialise();
        democore::StartupConfig config(true, democore::StartupConfig::kFallbackDesktop, {});
        config.acceptDefaults();
        config.setFullscreen(false);
        config.setSound(false);
        return config.setSize(GLTestContext::kWidth, GLTestContext::kHeight) && system.openWindow(config);
    }();
    return open;
}

// Use at the top of a test that draws into the system object's window.
#define REQUIRE_DEMO_WINDOW()                                       \
    do {                                                            \
        ASSERT_TRUE(openDemoWindow()) << "no window could be made"; \
        GLTestContext::resetState();                                \
    } while (0)
