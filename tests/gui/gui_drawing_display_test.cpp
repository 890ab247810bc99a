// The GUI drawn into a real window and read back: window fill and outline, a button's fill
// under the pointer, text placed by its flags, the pointer marker under an open dialog, and the
// help window's size from its second frame, a slider's knob beside its label, and the reload
// notice where no window is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "gfx/debug_text.h"
#include "gfx/font_manager.h"
#include "gfx/texture_manager.h"
#include "gui/gui_button.h"
#include "gui/gui_context.h"
#include "gui/gui_dialogs.h"
#include "gui/gui_draw.h"
#include "gui/gui_frame.h"
#include "gui/gui_manager.h"
#include "gui/gui_slider.h"
#include "gui/gui_window.h"
#include "gui/help_window.h"
#include "gui/input_snapshot.h"
#include "support/demo_window.h"
#include "support/gl_test_context.h"
#include "support/log_capture.h"

using democore::FontManager;
using democore::TextureManager;
using Rgba = std::array<std::uint8_t, 4>;

namespace {

constexpr int kSize = GLTestContext::kWidth;

// One glyph, "A": a white 20 × 20 block, drawn 10 × 10 at the GUI's half scale; the font is
// 10 pixels high there.
const char* kDescription =
    "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n"
    "char id=65 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=20 page=0 chnl=15\n";

democore::Image fontPage() {
    democore::Image page(32, 32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) std::fill_n(&page.pixels[(y * 32 + x) * 4], 4, std::uint8_t{255});
    }
    return page;
}

class FramedWindow : public demogui::GUIWindow {
public:
    void build() override {}
    void draw() override {
        drawFrame();
        drawChildren();
    }
};

class GuiDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DEMO_WINDOW();
        std::ofstream("gui.fnt") << kDescription;
        TextureManager::instance().reset();
        TextureManager::instance().setImage("gui_0.png", fontPage());
        TextureManager::instance().uploadTextures();
        FontManager::instance().clear();
        ASSERT_TRUE(FontManager::instance().addFont("guifont", "gui.fnt", "gui_0.png"));
        ASSERT_TRUE(demogui::initialise(nullptr));
        pointer(-50, -50);
    }
    void TearDown() override {
        demogui::GUIManager::resetForTests();
        demogui::shutdownForTests();
        TextureManager::instance().reset();
        FontManager::instance().clear();
    }

    static void clearTo(float r, float g, float b) {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static void pointer(int x, int y) {
        demogui::InputSnapshot s = demogui::input();
        s.mouseX = s.prevMouseX = static_cast<float>(x);
        s.mouseY = s.prevMouseY = static_cast<float>(y);
        demogui::setInput(s);
    }
    // A window pixel, y counted down from the top as the GUI counts it.
    static Rgba at(int x, int y) { return GLTestContext::pixel(x, kSize - 1 - y); }
    static bool near(const Rgba& p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
    }
    // The smallest rectangle holding every lit pixel: left, top, right, bottom (inclusive).
    static std::array<int, 4> litBounds() {
        std::array<int, 4> box{kSize, kSize, -1, -1};
        std::vector<std::uint8_t> pixels(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (int row = 0; row < kSize; ++row) {
            for (int x = 0; x < kSize; ++x) {
                if (pixels[(row * kSize + x) * 4] < 128) continue;
                const int y = kSize - 1 - row;
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
        }
        return box;
    }
};

TEST_F(GuiDrawingTest, AWindowIsFilledTranslucentWhiteAndOutlinedInBlack) {
    FramedWindow window;
    window.setRect(40, 40, 100, 60);
    clearTo(0.0f, 0.0f, 1.0f);
    demogui::beginDraw();
    window.draw();
    demogui::endDraw();
    EXPECT_TRUE(near(at(90, 70), 229, 229, 255)) << int(at(90, 70)[0]);  // 0.9 white over blue
    EXPECT_TRUE(near(at(20, 20), 0, 0, 255));
    bool outlined = false;
    for (int x = 39; x <= 41; ++x) outlined = outlined || near(at(x, 70), 0, 0, 0);
    EXPECT_TRUE(outlined);
}

TEST_F(GuiDrawingTest, AButtonIsTintedUnderThePointerAndGreyWhenDisabled) {
    FramedWindow window;
    window.setRect(0, 0, kSize, kSize);
    demogui::GUIButton* button = window.addButton("button_b", 50, 50, "", 60);
    const auto fillAt = [&](int px, int py) {
        pointer(px, py);
        clearTo(0.0f, 0.0f, 0.0f);
        demogui::beginDraw();
        button->draw();
        demogui::endDraw();
        return at(60, 55);
    };
    EXPECT_TRUE(near(fillAt(200, 200), 255, 255, 255));
    EXPECT_TRUE(near(fillAt(70, 55), 229, 229, 255));
    button->setEnabled(false);
    EXPECT_TRUE(near(fillAt(70, 55), 207, 207, 207)) << int(fillAt(70, 55)[0]);  // 0.9 grey at 0.9
}

TEST_F(GuiDrawingTest, TextFlagsPlaceTheTextAroundThePoint) {
    struct Case {
        int flags;
        std::array<int, 4> box;
    } cases[] = {
        {demogui::kTextTopLeft, {100, 100, 109, 109}},
        {demogui::kTextCentred, {95, 95, 104, 104}},
        {demogui::kTextLeftMiddle, {100, 95, 109, 104}},
    };
    for (const Case& c : cases) {
        clearTo(0.0f, 0.0f, 0.0f);
        demogui::beginDraw();
        demogui::drawText(100, 100, "A", Color4(1.0f, 1.0f, 1.0f, 1.0f), c.flags);
        demogui::endDraw();
        EXPECT_EQ(litBounds(), c.box) << "flags " << c.flags;
    }
}

TEST_F(GuiDrawingTest, TheCircleOutlineStaysOpenBelowItsCentreAndTheDiscIsClosed) {
    // Any lit pixel in a 3 × 3 patch around (x, y).
    const auto litAround = [](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (at(x + dx, y + dy)[0] > 128) return true;
            }
        }
        return false;
    };
    const Color4 white(1.0f, 1.0f, 1.0f, 1.0f);
    clearTo(0.0f, 0.0f, 0.0f);
    demogui::beginDraw();
    demogui::drawCircle(128, 128, 40.0f, white);
    demogui::endDraw();
    // The points run from straight below the centre round to the left; the last one stops one
    // step short of the first, so the chord just left of the bottom is missing.
    EXPECT_TRUE(litAround(132, 167));
    EXPECT_FALSE(litAround(124, 167));
    EXPECT_TRUE(litAround(88, 128));

    clearTo(0.0f, 0.0f, 0.0f);
    demogui::beginDraw();
    demogui::fillCircle(128, 128, 40.0f, white);
    demogui::endDraw();
    EXPECT_TRUE(litAround(124, 165));
    EXPECT_TRUE(litAround(128, 128));
    EXPECT_FALSE(litAround(128, 172));
}

TEST_F(GuiDrawingTest, ThePointerMarkerIsRedAndAnOpenDialogCoversIt) {
    demogui::GUIManager& manager = demogui::GUIManager::instance();
    const auto drawWithPointerAt = [&](int x, int y) {
        pointer(x, y);
        clearTo(0.0f, 0.0f, 0.0f);
        manager.draw();
    };
    drawWithPointerAt(200, 230);  // outside every window
    EXPECT_TRUE(near(at(200, 230), 255, 0, 0));
    EXPECT_TRUE(near(at(198, 228), 255, 0, 0));
    EXPECT_TRUE(near(at(203, 230), 0, 0, 0));

    manager.openDialog(nullptr, demogui::kInfoDialog, "dialog_test");
    drawWithPointerAt(128, 140);  // in the dialog, centred at (28, 78) .. (228, 178)
    // The dialog's translucent white is drawn over the marker: only a tenth of its red shows.
    EXPECT_TRUE(near(at(128, 140), 255, 230, 230));
}

TEST_F(GuiDrawingTest, TheHelpWindowTakesItsSizeFromItsSecondFrame) {
    demogui::HelpWindow help;
    help.setRect(56, 35, 150, 72);
    const auto frame = [&] {
        clearTo(0.0f, 0.0f, 1.0f);
        demogui::beginDraw();
        help.draw();
        demogui::endDraw();
    };
    frame();
    EXPECT_TRUE(near(at(215, 130), 0, 0, 255));  // beyond the first frame's 150 × 72
    EXPECT_EQ(help.width(), 170);
    EXPECT_EQ(help.height(), 171);  // fifteen rows of 11 pixels and 6
    frame();
    EXPECT_TRUE(near(at(215, 130), 229, 229, 255));
    EXPECT_TRUE(near(at(220, 170), 229, 229, 255));
    EXPECT_TRUE(near(at(220, 210), 0, 0, 255));
}

TEST_F(GuiDrawingTest, ASlidersKnobNeverCrossesItsLabel) {
    // A font whose "A" leaves a gap as wide as itself before the next letter, as digits do.
    std::ofstream("gaps.fnt") << "common lineHeight=24 base=20 scaleW=32 scaleH=32 pages=1\n"
                                 "char id=65 x=0 y=0 width=20 height=20 xoffset=0 yoffset=0 xadvance=40 page=0 chnl=15\n";
    FontManager::instance().clear();
    ASSERT_TRUE(FontManager::instance().addFont("guifont", "gaps.fnt", "gui_0.png"));
    ASSERT_TRUE(demogui::initialise(nullptr));
    FramedWindow window;
    window.setRect(0, 0, kSize, kSize);
    // 101 wide from x 50: the label "AA" stands from 80 to 120, its gap from 90 to 100.
    demogui::GUISlider* slider = window.addSlider("slider_s", 50, 100, "AA", 101, 0.0f, 1.0f, 0.0f);
    const int middle = slider->y() + slider->height() / 2;
    const auto drawAt = [&](float value) {
        slider->setValue(value);
        clearTo(0.0f, 0.0f, 0.0f);
        demogui::beginDraw();
        slider->draw();
        demogui::endDraw();
        return 50 + static_cast<int>(101.0f * slider->position());
    };
    // A line on a whole-pixel x may land on either neighbour.
    const auto inkAround = [](int x, int y) { return std::min(at(x - 1, y)[0], at(x, y)[0]) < 60; };
    const int inGap = drawAt(0.45f);
    ASSERT_EQ(inGap, 95);
    EXPECT_FALSE(inkAround(inGap, middle)) << "no ink between the letters";
    EXPECT_TRUE(inkAround(inGap, slider->y() + 1)) << "a notch at the top edge";
    EXPECT_TRUE(inkAround(85, middle)) << "the letters themselves";
    // Away from the label the knob is a whole line again.
    const int clear = drawAt(0.1f);
    EXPECT_TRUE(inkAround(clear, middle));
}

TEST_F(GuiDrawingTest, TheReloadNoticeIsDrawnWhereNoWindowCoversIt) {
    demogui::GUIManager& manager = demogui::GUIManager::instance();
    const auto draw = [&] {
        clearTo(0.0f, 0.0f, 0.0f);
        manager.draw();
        std::vector<Rgba> pixels;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) pixels.push_back(at(x, y));
        }
        return pixels;
    };
    draw();  // the help window takes its size from its second frame
    const std::vector<Rgba> without = draw();
    democore::DebugText::instance().append("AAAA");
    const std::vector<Rgba> with = draw();
    democore::DebugText::instance().clear();
    // Only pixels that showed the bare frame change, and they turn to the GUI's window fill or
    // the black of the box's outline and text.
    int box = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        if (with[i] == without[i]) continue;
        EXPECT_TRUE(near(without[i], 0, 0, 0)) << "covers a window at " << i % kSize << "," << i / kSize;
        box += near(with[i], 229, 229, 229);
    }
    EXPECT_GT(box, 100);
}

TEST_F(GuiDrawingTest, WithoutTheGuiFontTheGuiStaysOffAndDrawsNothing) {
    LogCapture log;
    FontManager::instance().clear();
    EXPECT_FALSE(demogui::initialise(nullptr));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Cannot find font guifont!"}));
    democore::DemoSystem::instance().toggleGui();
    clearTo(0.0f, 0.0f, 1.0f);
    demogui::drawGuiIfShown();
    democore::DemoSystem::instance().toggleGui();
    EXPECT_TRUE(near(at(60, 60), 0, 0, 255));  // where the info window would be
}

}  // namespace
