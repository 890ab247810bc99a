// The input that every GUI component reads during a frame: one snapshot, taken once per frame
// from the window's input state. Tests set a snapshot directly.
#pragma once

#include <bitset>

namespace platform {
class InputState;
}

namespace demogui {

struct InputSnapshot {
    // Pointer in window pixels, origin top left, now and at the previous sample.
    float mouseX = 0.0f, mouseY = 0.0f;
    float prevMouseX = 0.0f, prevMouseY = 0.0f;
    // Running wheel position, 120 per notch, positive away from the user.
    float wheel = 0.0f, prevWheel = 0.0f;
    bool leftDown = false, rightDown = false;
    // Edges since the previous sample.
    bool leftPressed = false, rightPressed = false;
    bool leftReleased = false, rightReleased = false;
    // The last key of the poll order that was hit since the previous sample (0 when none).
    bool anyKeyHit = false;
    int keyCode = 0;
    // Keys held at this sample, by virtual-key code (Ctrl + digit, Shift for upper case).
    std::bitset<256> keysDown;
    int screenWidth = 0, screenHeight = 0;

    bool isKeyDown(int virtualKey) const {
        return virtualKey >= 0 && virtualKey < static_cast<int>(keysDown.size()) && keysDown[virtualKey];
    }
};

// The snapshot of the current frame.
const InputSnapshot& input();
// Replaces the snapshot; lets tests feed the GUI exactly the input they mean.
void setInput(const InputSnapshot& snapshot);

// Samples the system object's window; nothing happens while there is no window.
void sampleInput();
// Samples the given input state of a window with the given client size.
void sampleInput(const platform::InputState& state, int width, int height);

// Derived queries on the current snapshot.
int mouseX();
int mouseY();
int mouseDeltaX();
int mouseDeltaY();
// Wheel notches since the previous sample.
float wheelDelta();

}  // namespace demogui
