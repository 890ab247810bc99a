/*
 * Checks the platform input helpers: the table from SDL keycodes to virtual-key codes, InputState
 * turning press, release and wheel events into hit, held and wheel values, and the Latin-1 to
 * UTF-8 conversion. The InputState tests drive it the way an event loop would, with
 * beginMessageStep opening a step and key events arriving inside it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input_state.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"

using namespace platform;

TEST(VirtualKeyTable, MapsTheKeysTheEngineUses) {
    const struct {
        SDL_Keycode sdl;
        int virtualKey;
    } cases[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},      {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},    {SDLK_PAGEUP, 33},  {SDLK_PAGEDOWN, 34}, {SDLK_END, 35},      {SDLK_HOME, 36},
        {SDLK_LEFT, 37},     {SDLK_UP, 38},      {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},     {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},   {SDLK_0, 48},       {SDLK_9, 57},        {SDLK_a, 65},        {SDLK_j, 74},
        {SDLK_s, 83},        {SDLK_z, 90},       {SDLK_F1, 112},      {SDLK_F2, 113},      {SDLK_F10, 121},
        {SDLK_F12, 123},     {SDLK_LSHIFT, 160}, {SDLK_RSHIFT, 161},  {SDLK_LCTRL, 162},   {SDLK_RCTRL, 163},
    };
    // SDL_GetKeyName labels each failing row with its key, since one test covers the whole table.
    for (const auto& c : cases) EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.virtualKey) << SDL_GetKeyName(c.sdl);
}

TEST(VirtualKeyTable, KeysWithoutACodeGiveZero) {
    // Keys the table leaves out, including SDLK_UNKNOWN, all read as 0.
    for (SDL_Keycode key : {SDLK_UNKNOWN, SDLK_CAPSLOCK, SDLK_F13, SDLK_AUDIOPLAY, SDLK_LGUI, SDLK_BACKQUOTE}) {
        EXPECT_EQ(virtualKeyFromSdl(key), 0) << SDL_GetKeyName(key);
    }
}

TEST(InputState, KeyHitLastsOneMessageStepAndKeyDownUntilRelease) {
    InputState input;
    input.beginMessageStep();
    input.keyPressed(vk::Space);
    EXPECT_TRUE(input.isKeyHit(vk::Space));
    EXPECT_TRUE(input.isKeyDown(vk::Space));

    input.beginMessageStep();  // held: still down, no longer hit
    EXPECT_FALSE(input.isKeyHit(vk::Space));
    EXPECT_TRUE(input.isKeyDown(vk::Space));

    input.keyPressed(vk::Space);  // auto-repeat counts as a new hit
    EXPECT_TRUE(input.isKeyHit(vk::Space));
    // Release clears only the held state; the hit set by the press above stays until the next
    // beginMessageStep.
    input.keyReleased(vk::Space);
    EXPECT_FALSE(input.isKeyDown(vk::Space));
    EXPECT_TRUE(input.isKeyHit(vk::Space));  // pressed and released within one step still counts as hit
}

TEST(InputState, ShiftAndControlStayDownWhileEitherSideIsHeld) {
    InputState input;
    input.keyPressed(vk::LeftShift);
    input.keyPressed(vk::RightShift);
    // Pressing either side sets the combined vk::Shift code, which is never pressed itself, and it
    // stays down until both sides are released.
    EXPECT_TRUE(input.isKeyHit(vk::Shift));
    input.keyReleased(vk::LeftShift);
    EXPECT_TRUE(input.isKeyDown(vk::Shift));
    input.keyReleased(vk::RightShift);
    EXPECT_FALSE(input.isKeyDown(vk::Shift));

    input.keyPressed(vk::RightControl);
    EXPECT_TRUE(input.isKeyDown(vk::Control));
    // Control is tracked apart from Shift, so the Shift releases above leave it untouched.
    EXPECT_FALSE(input.isKeyDown(vk::Shift));
}

TEST(InputState, CodesOutsideTheArraysAreIgnored) {
    InputState input;
    // 0 is also what unmapped keys give, so those keys never register as down or hit.
    for (int code : {-1, 0, 256, 100000}) {
        input.keyPressed(code);
        input.keyReleased(code);
        EXPECT_FALSE(input.isKeyDown(code));
        EXPECT_FALSE(input.isKeyHit(code));
    }
}

TEST(InputState, WheelSumsSignedNotchesOf120) {
    InputState input;
    input.wheelTurned(-1);
    input.wheelTurned(-1);
    // Notches add up across calls, 120 per notch with its sign: -1 and -1 give -240, then +3 adds
    // 360 for 120.
    EXPECT_FLOAT_EQ(input.wheel(), -240.0f);
    input.wheelTurned(3);
    EXPECT_FLOAT_EQ(input.wheel(), 120.0f);
}

TEST(Latin1ToUtf8, ConvertsHighBytesAndKeepsAscii) {
    EXPECT_EQ(latin1ToUtf8("rekister\xf6inti ep\xe4onnistui!\n"), "rekister\xc3\xb6inti ep\xc3\xa4onnistui!\n");
    EXPECT_EQ(latin1ToUtf8("\xc4\xd6\xff\x80"), "\xc3\x84\xc3\x96\xc3\xbf\xc2\x80");
    EXPECT_EQ(latin1ToUtf8(""), "");
    // The explicit length keeps the embedded NUL, which the conversion passes through.
    EXPECT_EQ(latin1ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}
