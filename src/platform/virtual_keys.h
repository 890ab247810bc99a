// The engine's key numbers: the Windows virtual-key codes that the production and its tools were
// written against. SDL key codes are turned into these in one table (virtual_keys.cpp); nothing
// outside src/platform/ sees an SDL key code.
#pragma once

#include <string>

namespace platform {

// Size of the per-key flag arrays.
constexpr int kVirtualKeyCount = 256;

namespace vk {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;    // either shift key
constexpr int Control = 17;  // either control key
constexpr int Alt = 18;      // either alt key
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F10 = 121;
constexpr int F12 = 123;
// The sided modifier codes; the window keeps Shift, Control and Alt as "either side".
constexpr int LeftShift = 160;
constexpr int RightShift = 161;
constexpr int LeftControl = 162;
constexpr int RightControl = 163;
constexpr int LeftAlt = 164;
constexpr int RightAlt = 165;

// '0'..'9' and 'A'..'Z' (upper case) are their own codes.
constexpr int digit(int d) { return '0' + d; }
constexpr int letter(char upper) { return upper; }
constexpr int function(int n) { return F1 + n - 1; }
}  // namespace vk

// The virtual-key code for an SDL key code, or 0 when the engine has no code for that key.
int virtualKeyFromSdl(int sdlKeycode);

// A readable name for a code ("A", "7", "Tab", "PageDown", "F1", "LeftShift"); a code without a
// name is written as its number.
std::string virtualKeyName(int virtualKey);
// The code for such a name or number, in any letter case ("Shift" and "Control" are the left
// keys); 0 when the text names no code from 1 to 255.
int virtualKeyFromName(const std::string& name);

}  // namespace platform
