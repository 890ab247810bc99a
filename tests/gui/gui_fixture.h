// A GUI without a window for logic tests: a font whose every printable character advances
// 10 pixels at the GUI's half scale, with a height of 10 (so one layout row is 14 pixels), and
// snapshots built by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gfx/font.h"
#include "gui/gui_context.h"
#include "gui/input_snapshot.h"

namespace guitest {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kCharWidth = 10;
constexpr int kRow = 14;  // lineHeight(1)

inline std::unique_ptr<democore::Font> measuringFont() {
    auto font = std::make_unique<democore::Font>("guifont", "none");
    for (int c = 32; c < 127; ++c) {
        democore::Glyph glyph;
        glyph.id = c;
        glyph.xadvance = 2 * kCharWidth;
        font->setGlyph(glyph);
    }
    font->setBase(20);
    return font;
}

// The pointer resting at (x, y) with nothing pressed or hit.
inline demogui::InputSnapshot at(int x, int y) {
    demogui::InputSnapshot s;
    s.mouseX = s.prevMouseX = static_cast<float>(x);
    s.mouseY = s.prevMouseY = static_cast<float>(y);
    s.screenWidth = kScreenWidth;
    s.screenHeight = kScreenHeight;
    return s;
}
inline demogui::InputSnapshot pressAt(int x, int y) {
    demogui::InputSnapshot s = at(x, y);
    s.leftPressed = s.leftDown = true;
    return s;
}
inline demogui::InputSnapshot releaseAt(int x, int y) {
    demogui::InputSnapshot s = at(x, y);
    s.leftReleased = true;
    return s;
}
inline demogui::InputSnapshot keyAt(int x, int y, int code) {
    demogui::InputSnapshot s = at(x, y);
    s.anyKeyHit = true;
    s.keyCode = code;
    return s;
}
inline demogui::InputSnapshot holding(demogui::InputSnapshot s, int virtualKey) {
    s.keysDown.set(static_cast<std::size_t>(virtualKey));
    return s;
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = measuringFont();
        demogui::initialiseForTests(nullptr, font_.get(), kScreenWidth, kScreenHeight);
        demogui::setInput(at(-100, -100));
    }
    void TearDown() override { demogui::shutdownForTests(); }

private:
    std::unique_ptr<democore::Font> font_;
};

}  // namespace guitest
