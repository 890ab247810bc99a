#include "platform/virtual_keys.h"

#include <SDL.h>

namespace platform {
namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    int virtualKey;
};

constexpr KeyMapping kNamedKeys[] = {
    {SDLK_BACKSPACE, vk::Backspace},
    {SDLK_TAB, vk::Tab},
    {SDLK_RETURN, vk::Return},
    {SDLK_KP_ENTER, vk::Return},
    {SDLK_ESCAPE, vk::Escape},
    {SDLK_SPACE, vk::Space},
    {SDLK_PAGEUP, vk::PageUp},
    {SDLK_PAGEDOWN, vk::PageDown},
    {SDLK_END, vk::End},
    {SDLK_HOME, vk::Home},
    {SDLK_LEFT, vk::Left},
    {SDLK_UP, vk::Up},
    {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},
    {SDLK_INSERT, vk::Insert},
    {SDLK_DELETE, vk::Delete},
    {SDLK_LSHIFT, vk::LeftShift},
    {SDLK_RSHIFT, vk::RightShift},
    {SDLK_LCTRL, vk::LeftControl},
    {SDLK_RCTRL, vk::RightControl},
    {SDLK_F1, vk::function(1)},
    {SDLK_F2, vk::function(2)},
    {SDLK_F3, vk::function(3)},
    {SDLK_F4, vk::function(4)},
    {SDLK_F5, vk::function(5)},
    {SDLK_F6, vk::function(6)},
    {SDLK_F7, vk::function(7)},
    {SDLK_F8, vk::function(8)},
    {SDLK_F9, vk::function(9)},
    {SDLK_F10, vk::function(10)},
    {SDLK_F11, vk::function(11)},
    {SDLK_F12, vk::function(12)},
};

}  // namespace

int virtualKeyFromSdl(int sdlKeycode) {
    // SDL names printable keys by their lower-case character; the virtual codes use upper case.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return vk::letter(static_cast<char>('A' + sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return vk::digit(sdlKeycode - SDLK_0);
    for (const KeyMapping& mapping : kNamedKeys) {
        if (mapping.sdl == sdlKeycode) return mapping.virtualKey;
    }
    return 0;
}

}  // namespace platform
