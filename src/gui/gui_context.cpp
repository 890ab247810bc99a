/*
 * Holds the GUI's shared state in one file-local Context and fills it either from the program's
 * window and font manager or directly for tests. initialise works out the scale first. setUp then
 * replaces the whole Context, keeps the scale, and writes the screen size into the input snapshot
 * so that layout and drawing read it from there. Every accessor reads that Context, and the text
 * measures return 0 while no font is set.
 */
#include "gui/gui_context.h"

#include "core/demo_system.h"
#include "base/log.h"
#include "gfx/font_manager.h"
#include "gui/gui_scale.h"
#include "gui/input_snapshot.h"
#include "platform/gl_window.h"

namespace demogui {
namespace {

struct Context {
    democore::Demo* demo = nullptr;
    democore::Font* font = nullptr;
    WidgetPalette widgets;
    WindowPalette windows;
    float scale = 1.0f;
};

Context context;

constexpr float kFontScale = 0.5f;


void setUp(democore::Demo* demo, democore::Font* font, int screenWidth, int screenHeight) {
    const float scale = context.scale;
    // Replacing the whole Context also puts both palettes back to their defaults; only the scale
    // carries over, so a setGuiScale made before setUp still holds.
    context = Context{};
    context.scale = scale;
    context.demo = demo;
    context.font = font;
    if (font != nullptr) font->setScale(kFontScale);
    InputSnapshot snapshot = input();
    snapshot.screenWidth = screenWidth;
    snapshot.screenHeight = screenHeight;
    setInput(snapshot);
}

}  // namespace

bool initialise(democore::Demo* demo) {
    const platform::GLWindow* window = democore::DemoSystem::instance().window();
    if (window == nullptr || !window->exists()) {
        // The Context is still reset, with no font, so isAvailable answers false afterwards.
        setUp(demo, nullptr, 0, 0);
        democore::Log::line("developer GUI off: there is no window to draw it in");
        return false;
    }
    // The font manager logs a missing font; the GUI then stays off.
    setGuiScale(guiScaleFor(window->getWidth(), window->getHeight(), democore::DemoSystem::instance().getGuiScale()));
    setUp(demo, democore::FontManager::instance().getFont("guifont"), guiScreenSize(window->getWidth(), guiScale()),
          guiScreenSize(window->getHeight(), guiScale()));
    return isAvailable();
}

void initialiseForTests(democore::Demo* demo, democore::Font* font, int screenWidth, int screenHeight) {
    setUp(demo, font, screenWidth, screenHeight);
}

bool isAvailable() { return context.font != nullptr; }

void shutdownForTests() { context = Context{}; }

float guiScale() { return context.scale; }
// Zero or a negative scale falls back to 1, so beginDraw never divides the window size by a
// non-positive number.
void setGuiScale(float scale) { context.scale = scale > 0.0f ? scale : 1.0f; }

democore::Demo* demo() { return context.demo; }
const democore::Font* guiFont() { return context.font; }

WidgetPalette& widgetPalette() { return context.widgets; }
WindowPalette& windowPalette() { return context.windows; }
void resetWidgetPalette() { context.widgets = WidgetPalette{}; }
void resetWindowPalette() { context.windows = WindowPalette{}; }

int fontHeight() { return context.font ? static_cast<int>(context.font->textHeight()) : 0; }
// E.g. a 12-pixel font gives lineHeight(3) = 3 × 16 = 48; without a font each row is still 4
// pixels.
int lineHeight(int n) { return n * (fontHeight() + 4); }
int textWidth(const std::string& text) { return context.font ? static_cast<int>(context.font->textWidth(text)) : 0; }

}  // namespace demogui
