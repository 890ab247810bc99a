/*
 * Translates among SDL keycodes, the engine's integer virtual key codes and readable key names.
 * Letters and digits use their upper-case ASCII characters as codes. kNamedKeys maps the other SDL
 * keys and kKeyNames names the other codes. Names are read without regard to letter case, and a
 * decimal number is accepted as a raw code. 0 stands for no key in both directions.
 */
#include "platform/virtual_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {
namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    int virtualKey;
};

// Several SDL keys may share one code: keypad Enter gives Return, like the main Return key. Only
// sided Shift, Control and Alt codes come from SDL.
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
    {SDLK_LALT, vk::LeftAlt},
    {SDLK_RALT, vk::RightAlt},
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

struct KeyName {
    int virtualKey;
    const char* name;
};

// Holds both the generic and the sided names; virtualKeyName searches it for any code that is not
// a letter, a digit or F1 to F12.
constexpr KeyName kKeyNames[] = {
    {vk::Backspace, "Backspace"},  {vk::Tab, "Tab"},           {vk::Return, "Return"},
    {vk::Shift, "Shift"},          {vk::Control, "Control"},   {vk::Escape, "Escape"},
    {vk::Space, "Space"},          {vk::PageUp, "PageUp"},     {vk::PageDown, "PageDown"},
    {vk::End, "End"},              {vk::Home, "Home"},         {vk::Left, "Left"},
    {vk::Up, "Up"},                {vk::Right, "Right"},       {vk::Down, "Down"},
    {vk::Insert, "Insert"},        {vk::Delete, "Delete"},     {vk::LeftShift, "LeftShift"},
    {vk::RightShift, "RightShift"}, {vk::LeftControl, "LeftControl"}, {vk::RightControl, "RightControl"},
    {vk::Alt, "Alt"},              {vk::LeftAlt, "LeftAlt"},   {vk::RightAlt, "RightAlt"},
};

// Compares without regard to case; the size test comes first, so "F1" never matches "F10".
bool sameLetters(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string virtualKeyName(int virtualKey) {
    // Letters and digits name themselves: 65 gives "A".
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return std::string(1, static_cast<char>(virtualKey));
    if (virtualKey >= vk::F1 && virtualKey <= vk::F12) return "F" + std::to_string(virtualKey - vk::F1 + 1);
    for (const KeyName& key : kKeyNames) {
        if (key.virtualKey == virtualKey) return key.name;
    }
    // An unnamed code gives its decimal number, which virtualKeyFromName reads back when it is in
    // range.
    return std::to_string(virtualKey);
}

int virtualKeyFromName(const std::string& name) {
    // One character is upper-cased first, so "a" gives 'A'.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    // The sided codes are what the window reports, so a written "Shift" holds a real shift key.
    if (sameLetters(name, "Shift")) return vk::LeftShift;
    if (sameLetters(name, "Control") || sameLetters(name, "Ctrl")) return vk::LeftControl;
    if (sameLetters(name, "Alt")) return vk::LeftAlt;
    for (const KeyName& key : kKeyNames) {
        if (sameLetters(name, key.name)) return key.virtualKey;
    }
    // "F1" to "F12" in any case: "f5" gives the same code as "F5".
    for (int n = 1; n <= 12; ++n) {
        if (sameLetters(name, ("F" + std::to_string(n)).c_str())) return vk::function(n);
    }
    int code = 0;
    const char* end = name.data() + name.size();
    // The whole name must be digits: for "12x", ptr stops before end and the result is 0. The code
    // must lie between 1 and kVirtualKeyCount - 1.
    const auto [ptr, error] = std::from_chars(name.data(), end, code);
    if (error == std::errc() && ptr == end && code > 0 && code < kVirtualKeyCount) return code;
    return 0;
}

int virtualKeyFromSdl(int sdlKeycode) {
    // SDL names printable keys by their lower-case character; the virtual codes use upper case.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return vk::letter(static_cast<char>('A' + sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return vk::digit(sdlKeycode - SDLK_0);
    for (const KeyMapping& mapping : kNamedKeys) {
        if (mapping.sdl == sdlKeycode) return mapping.virtualKey;
    }
    // An SDL key with no mapping gives 0.
    return 0;
}

}  // namespace platform
