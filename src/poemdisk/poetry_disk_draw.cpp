// The poem disk's cards: title, menu and credits as window text; the poem state draws its view.
#include <GL/glew.h>

#include "core/demo_system.h"
#include "poemdisk/card_layout.h"
#include "poemdisk/poetry_disk.h"
#include "gfx/font_manager.h"

using democore::Font;

namespace poemdisk {

namespace {

// Every card and the menu use this one font; when the manager has no font by this name, drawCard
// and drawMenu return without drawing anything.
constexpr const char* kFontName = "debugfont";
// drawText's flags as the cards use them.
constexpr int kTextFlags = 10;

// The title is drawn from kCardY downwards, kCardLineStep design pixels apart, at twice the text
// scale of the credits.
const std::vector<std::string> kTitleCard = {"Drellick presents", "Alvesund"};
const std::vector<std::string> kCredits = {
    "words: Maren Tolle",
    "code: Ilkka Vesterholm",
    "music: Saga Lind, with the Drellick synthesiser",
    "Alvesund is a Drellick production",
};

// These positions are in design pixels; CardFrame maps them into the current window.
constexpr float kCardX = 150.0f;
constexpr float kCardY = 200.0f;
constexpr float kCardLineStep = 40.0f;
constexpr float kMenuX = 100.0f;
constexpr float kMenuY = 200.0f;

// The frame is rebuilt from the window size at every draw, so a resized window is laid out again
// on the next frame.
CardFrame windowCardFrame() {
    const democore::DemoSystem& system = democore::DemoSystem::instance();
    return cardFrame(system.windowWidth(), system.windowHeight());
}

// Blending is left on here; each card draw turns it off again once its text is done.
void beginText(float alpha) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
}

}  // namespace

void PoetryDisk::draw() {
    switch (state_) {
        case DiskState::title:
            drawCard(kTitleCard, 2.0f);
            break;
        case DiskState::menu:
            drawMenu();
            break;
        case DiskState::poem:
            // If no poem has been opened, the poem state leaves the frame empty.
            if (currentPoem_ != nullptr) currentPoem_->view().draw();
            break;
        case DiskState::credits:
            drawCard(kCredits, 1.0f);
            break;
    }
}

// The text's opacity is fadeIn_ times fade_, so fadeIn_ 0.5 with fade_ 1 draws it half opaque. The
// font scale goes back to 1 at the end, which is the scale drawMenu measures with.
void PoetryDisk::drawCard(const std::vector<std::string>& lines, float scale) const {
    Font* font = democore::FontManager::instance().getFont(kFontName);
    if (font == nullptr) return;
    const CardFrame frame = windowCardFrame();
    font->setScale(scale * frame.scale);
    beginText(fadeIn_ * fade_);
    float y = kCardY;
    for (const std::string& line : lines) {
        font->drawText(frame.x(kCardX), frame.y(y), line, 1.0f, kTextFlags, true);
        y += kCardLineStep;
    }
    font->setScale(1.0f);
    glDisable(GL_BLEND);
}

void PoetryDisk::drawMenu() const {
    Font* font = democore::FontManager::instance().getFont(kFontName);
    if (font == nullptr) return;
    const CardFrame frame = windowCardFrame();
    // The step is measured at scale 1 so it stays in design pixels and is mapped by the frame like
    // the positions. With a line height h, three poems sit at kMenuY, kMenuY + h and kMenuY + 2h,
    // numbered "1. " to "3. ".
    font->setScale(1.0f);
    const float lineStep = font->textHeight();  // in design pixels
    font->setScale(frame.scale);
    beginText(fadeIn_ * fade_);
    float y = kMenuY;
    int number = 1;
    for (const auto& poem : poems_) {
        font->drawText(frame.x(kMenuX), frame.y(y), std::to_string(number++) + ". " + poem->title(), 1.0f, kTextFlags,
                       true);
        y += lineStep;
    }
    font->setScale(1.0f);
    glDisable(GL_BLEND);
}

}  // namespace poemdisk
