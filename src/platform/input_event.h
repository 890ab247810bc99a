// One thing done with the keyboard or the mouse, as the window takes it. The message step turns
// each window event into one of these and applies it to the input state; a recording writes
// them and a replay feeds them back by the same way.
#pragma once

namespace platform {

// Mouse buttons by their usual numbers (X and SDL count the same way).
constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;

struct InputEvent {
    enum class Kind { KeyDown, KeyRepeat, KeyUp, Move, ButtonDown, ButtonUp, Wheel };

    Kind kind = Kind::Move;
    int code = 0;                // virtual key for the key kinds; kLeftButton or kRightButton
    float x = 0.0f, y = 0.0f;    // Move: the pointer in window pixels, origin top left
    int notches = 0;             // Wheel: positive away from the user

    static InputEvent key(Kind kind, int virtualKey) { return {kind, virtualKey, 0.0f, 0.0f, 0}; }
    static InputEvent move(float x, float y) { return {Kind::Move, 0, x, y, 0}; }
    static InputEvent button(bool down, int button) {
        return {down ? Kind::ButtonDown : Kind::ButtonUp, button, 0.0f, 0.0f, 0};
    }
    static InputEvent wheel(int notches) { return {Kind::Wheel, 0, 0.0f, 0.0f, notches}; }

    bool isKeyPress() const { return kind == Kind::KeyDown || kind == Kind::KeyRepeat; }
    bool isKey() const { return isKeyPress() || kind == Kind::KeyUp; }
    bool isButton() const { return kind == Kind::ButtonDown || kind == Kind::ButtonUp; }
    bool operator==(const InputEvent&) const = default;
};

}  // namespace platform
