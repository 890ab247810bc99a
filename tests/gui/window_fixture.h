// The timeline and spline editor windows without a display: the GUI's measuring font (rows of
// 14 pixels), a 1280 × 720 screen, the manager built on it, and snapshots made by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "core/sync_registry.h"
#include "gui/gui_context.h"
#include "gui/gui_fixture.h"
#include "gui/gui_manager.h"
#include "gui/input_snapshot.h"
#include "splines/spline_registry.h"
#include "support/scratch_folder.h"

namespace windowtest {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRow = guitest::kRow;

// The GUI fixture's snapshots on this screen.
inline demogui::InputSnapshot onThisScreen(demogui::InputSnapshot s) {
    s.screenWidth = kWidth;
    s.screenHeight = kHeight;
    return s;
}
inline demogui::InputSnapshot at(int x, int y) { return onThisScreen(guitest::at(x, y)); }
inline demogui::InputSnapshot pressAt(int x, int y) { return onThisScreen(guitest::pressAt(x, y)); }
inline demogui::InputSnapshot releaseAt(int x, int y) { return onThisScreen(guitest::releaseAt(x, y)); }
inline demogui::InputSnapshot keyAt(int x, int y, int code) { return onThisScreen(guitest::keyAt(x, y, code)); }

// The left button held while the pointer moved from (fromX, y) to (x, y).
inline demogui::InputSnapshot dragTo(int fromX, int x, int y) {
    demogui::InputSnapshot s = at(x, y);
    s.prevMouseX = static_cast<float>(fromX);
    s.leftDown = true;
    return s;
}
inline demogui::InputSnapshot rightDragBy(int x, int y, int dx) {
    demogui::InputSnapshot s = at(x, y);
    s.prevMouseX = static_cast<float>(x - dx);
    s.rightDown = true;
    return s;
}
inline demogui::InputSnapshot wheelAt(int x, int y, float notches) {
    demogui::InputSnapshot s = at(x, y);
    s.wheel = 120.0f * notches;
    return s;
}

// A demo whose start-up dialog was cancelled: no window, but a timeline that tests fill; each
// test in a fresh folder.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        system.reset();
        system.initialise();
        demo = std::make_unique<democore::Demo>(democore::kDemoProduction, "data/script.txt",
                                                [](democore::StartupConfig&) { return false; });
        font = guitest::measuringFont();
        demogui::initialiseForTests(demo.get(), font.get(), kWidth, kHeight);
        demogui::setInput(at(-100, -100));
    }
    void TearDown() override {
        demogui::GUIManager::resetForTests();
        demogui::shutdownForTests();
        democore::SyncRegistry::instance().clearAll();
        demomath::SplineRegistry::instance().clear();
        demo.reset();
        system.reset();
    }
    // One frame of GUI input as the core gives it while the GUI is shown.
    bool frame(const demogui::InputSnapshot& s) {
        demogui::setInput(s);
        return demogui::GUIManager::instance().handleInput();
    }

    // A fresh folder: the files a test saves are never those of an earlier run.
    ScratchFolder scratch;
    democore::DemoSystem& system = democore::DemoSystem::instance();
    std::unique_ptr<democore::Demo> demo;
    std::unique_ptr<democore::Font> font;
};

}  // namespace windowtest
