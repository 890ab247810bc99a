// The song's timing drawn in a real window and read back: the timeline strip has a line at every
// beat of a click track of known tempo, where its axis puts the beat, the bars' first beats in the
// stronger colour; the spline editor draws the same beats, and with Shift held an added or dragged
// point lands on the nearest one.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/demo_system.h"
#include "core/music_signals.h"
#include "core/song_analysis.h"
#include "core/song_analysis_service.h"
#include "core/sync_registry.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_checkbox.h"
#include "gui/gui_context.h"
#include "gui/gui_draw.h"
#include "gui/gui_radio_button.h"
#include "gui/input_snapshot.h"
#include "gui/song_timing_drawing.h"
#include "gui/frequency_bands_drawing.h"
#include "gui/spline_editor_window.h"
#include "gui/timeline_window.h"
#include "platform/virtual_keys.h"
#include "support/click_track.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/test_font.h"

using democore::DemoSystem;
using Rgba = std::array<std::uint8_t, 4>;

namespace {

constexpr int kSize = GLTestContext::kWidth;

// A click track slow enough that its beats stand well apart at the strip's 100 ms a pixel, analysed
// for real, once.
const democore::SongAnalysis& clickSong() {
    static const democore::SongAnalysis song = [] {
        clicktrack::Track track;
        track.bpm = 44.0;
        track.firstBeatMs = 500.0;
        track.seconds = 30.0;
        clicktrack::write("slow_clicks.wav", track);
        democore::SongAnalysisResult result = democore::analyseSongFile("slow_clicks.wav");
        EXPECT_TRUE(result.analysis) << result.problem;
        return result.analysis.value_or(democore::SongAnalysis{});
    }();
    return song;
}

bool near(const Rgba& p, const Color4& c) {
    return std::abs(p[0] - c.r * 255) < 12 && std::abs(p[1] - c.g * 255) < 12 && std::abs(p[2] - c.b * 255) < 12;
}

class SongTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        // A font without glyphs: the GUI needs one, the pixels read back are the lines.
        ASSERT_TRUE(installTestFont("guifont", "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n",
                                    democore::Image(32, 32)));
        // No demo: a second one in the binary would close the window the others draw into.
        ASSERT_TRUE(demogui::initialise(nullptr));
        demogui::setInput(pointerAt(-50, -50));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_FALSE(clickSong().beats.empty());
        democore::SongAnalysisService::instance().showForTests(clickSong());
    }
    void TearDown() override {
        democore::SongAnalysisService::instance().resetForTests();
        demogui::shutdownForTests();
        DemoSystem::instance().setJumpTime(0);
        democore::TextureManager::instance().reset();
        democore::FontManager::instance().clear();
    }

    static demogui::InputSnapshot pointerAt(int x, int y) {
        demogui::InputSnapshot s = demogui::input();
        s.mouseX = s.prevMouseX = static_cast<float>(x);
        s.mouseY = s.prevMouseY = static_cast<float>(y);
        s.leftPressed = s.leftDown = s.leftReleased = false;
        s.keysDown.reset();
        return s;
    }
    static Rgba at(int x, int y) { return GLTestContext::pixel(x, kSize - 1 - y); }
    // A line on a whole-pixel x may land on either neighbour.
    static bool lineNear(int x, int y, const Color4& c) { return near(at(x - 1, y), c) || near(at(x, y), c) || near(at(x + 1, y), c); }
};

}  // namespace

TEST_F(SongTimingTest, TheStripHasALineAtEveryBeatWhereItsAxisPutsItAndTheBarsStronger) {
    const democore::SongAnalysis& song = clickSong();
    EXPECT_NEAR(song.grid.bpm, 44.0, 0.2);
    // The jump time far off the screen, so only beats draw upright lines near the top.
    DemoSystem::instance().setJumpTime(-1000000);
    const int now = 6000;
    DemoSystem::instance().clock().setTime(now);
    demogui::TimelineWindow timeline;
    timeline.setRect(0, 0, kSize, 250);
    timeline.build();
    demogui::beginDraw();
    timeline.draw();
    demogui::endDraw();

    int checked = 0, bars = 0;
    for (std::size_t i = 0; i < song.beats.size(); ++i) {
        const int x = demogui::TimelineWindow::timeToX(song.beats[i], now, kSize);
        if (x < 2 || x > kSize - 3 || std::abs(x - kSize / 2) <= 2) continue;  // the red line of now
        const bool bar = song.opensBar(i);
        EXPECT_TRUE(lineNear(x, 8, bar ? demogui::kBarLineColour : demogui::kBeatLineColour)) << "beat " << i << " x " << x;
        EXPECT_TRUE(lineNear(x, 240, bar ? demogui::kBarLineColour : demogui::kBeatLineColour)) << "beat " << i;
        // Half a beat on, there is no beat line.
        const int between = demogui::TimelineWindow::timeToX(song.beats[i] + 682, now, kSize);
        EXPECT_FALSE(near(at(between, 8), demogui::kBeatLineColour) || near(at(between, 8), demogui::kBarLineColour))
            << "between beats " << i;
        ++checked;
        bars += bar;
    }
    EXPECT_GE(checked, 12);  // 25.6 s of the strip hold 14 beats, two of them by the line of now
    EXPECT_GE(bars, 3);
}

TEST_F(SongTimingTest, WithShiftAnAddedOrDraggedPointLandsOnTheNearestBeat) {
    const democore::SongAnalysis& song = clickSong();
    // Time 0 at x 0 (the panel's right edge), 8 ms a pixel; the widgets lie off the screen bar the list box top right.
    demogui::SplineEditorWindow editor;
    editor.setRect(-160, -200, 630, 550);  // the panel 160 wide, its right edge at x 0
    editor.build();
    editor.findChild<demogui::GUICheckbox>("checkbox_showtimemarkers")->setChecked(false);
    DemoSystem::instance().clock().setTime(-100000);

    // The beats on the editing area, drawn where the editor's axis puts them.
    demogui::setInput(pointerAt(-50, -50));
    (void)editor.handleInput();
    demogui::beginDraw();
    editor.draw();
    demogui::endDraw();
    int drawn = 0;
    for (std::size_t i = 0; i < song.beats.size(); ++i) {
        const int x = editor.axes().timeToX(song.beats[i]);
        if (x < 2 || x > kSize - 3) continue;
        EXPECT_TRUE(lineNear(x, 230, song.opensBar(i) ? demogui::kBarLineColour : demogui::kBeatLineColour)) << x;
        const int between = x < kSize / 2 ? x + 40 : x - 40;
        EXPECT_FALSE(near(at(between, 230), demogui::kBeatLineColour)) << between;
        ++drawn;
    }
    EXPECT_EQ(drawn, 2);  // 500 ms and 1864 ms, at x 62 and 233
    const auto press = [&](int x, int y, bool shift) {
        demogui::InputSnapshot s = pointerAt(x, y);
        s.leftPressed = s.leftDown = true;
        if (shift) s.keysDown.set(platform::vk::Shift);
        demogui::setInput(s);
        (void)editor.handleInput();
        s.leftPressed = s.leftDown = false;
        s.leftReleased = true;
        demogui::setInput(s);
        (void)editor.handleInput();
    };

    press(100, 150, true);  // 800 ms: the beat at 500 is nearest
    press(150, 150, false);  // 1200 ms, as clicked
    ASSERT_EQ(editor.spline().pointCount(), 2);
    EXPECT_EQ(editor.spline().point(0).time, song.nearestBeat(800));
    EXPECT_NEAR(editor.spline().point(0).time, 500, 30);
    EXPECT_EQ(editor.spline().point(1).time, 1200);

    // In edit mode, the second point dragged with Shift to 1760 ms lands on the beat after it.
    editor.findChild<demogui::GUIRadioButton>("radiobutton_editmode")->setSelected(1);
    demogui::setInput(pointerAt(-50, -50));
    (void)editor.handleInput();  // the frame reads the mode from its widget
    demogui::InputSnapshot drag = pointerAt(150, 150);
    drag.leftPressed = drag.leftDown = true;
    drag.keysDown.set(platform::vk::Shift);
    demogui::setInput(drag);
    (void)editor.handleInput();
    drag = pointerAt(220, 150);
    drag.prevMouseX = 150.0f;
    drag.leftDown = true;
    drag.keysDown.set(platform::vk::Shift);
    demogui::setInput(drag);
    (void)editor.handleInput();
    EXPECT_EQ(editor.spline().point(1).time, song.nearestBeat(1760));
    EXPECT_NEAR(editor.spline().point(1).time, 500 + 60000.0 / 44.0, 30);

}

// With F the strip shows the song's spectrum behind its waveform: a low tone lights the bottom
// bands where the strip shows its time, a high one the top bands; F again hides it.
TEST_F(SongTimingTest, FShowsTheSpectrumOverTimeLowBandsAtTheBottom) {
    democore::SongAnalysisService::instance().resetForTests();
    democore::SongSamples song;
    song.sampleRate = 22050;
    song.mono.resize(20 * 22050);
    for (std::size_t i = 0; i < song.mono.size(); ++i) {
        const double t = static_cast<double>(i) / song.sampleRate;
        song.mono[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * (t < 10.0 ? 100.0 : 8000.0) * t));
    }
    democore::MusicSignals::instance().useSongForTests(std::move(song));
    DemoSystem::instance().setJumpTime(-1000000);
    DemoSystem::instance().clock().setTime(10000);
    demogui::TimelineWindow timeline;
    timeline.setRect(0, 0, kSize, 240);
    timeline.build();
    const auto frameAfterKey = [&](bool pressF) {
        demogui::InputSnapshot s = pointerAt(-50, -50);
        s.anyKeyHit = pressF;
        s.keyCode = pressF ? platform::vk::letter('F') : 0;
        demogui::setInput(s);
        (void)timeline.handleInput();
        glClear(GL_COLOR_BUFFER_BIT);
        demogui::beginDraw();
        timeline.draw();
        demogui::endDraw();
    };
    // 100 Hz lies in band 3 of 24 (10 px each from the bottom at 240), 8 kHz in band 21.
    const int lowY = 240 - 35, highY = 240 - 215;
    const int lowX = kSize / 2 - 50, highX = kSize / 2 + 50;  // 5 s and 15 s
    frameAfterKey(false);
    const Rgba plain = at(lowX, lowY);
    EXPECT_EQ(at(highX, highY), plain) << "no spectrum before F";

    frameAfterKey(true);
    EXPECT_TRUE(timeline.showsSpectrum());
    // The bands are amber: red over green, more so where louder.
    const auto amber = [](const Rgba& p) { return p[0] - p[2]; };
    EXPECT_GT(amber(at(lowX, lowY)), amber(plain) + 60);
    EXPECT_GT(amber(at(highX, highY)), amber(plain) + 60);
    EXPECT_GT(amber(at(lowX, lowY)), amber(at(lowX, highY)) + 40);
    EXPECT_GT(amber(at(highX, highY)), amber(at(highX, lowY)) + 40);

    frameAfterKey(true);
    EXPECT_FALSE(timeline.showsSpectrum());
    EXPECT_EQ(at(lowX, lowY), plain);
    democore::MusicSignals::instance().clear();
}
