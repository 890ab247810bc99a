// The input that every GUI component reads: a snapshot of the pointer, buttons, wheel and keys.
// Once per frame the window's events are turned into snapshots: one when nothing happened, and
// one more for every click, button release or key press past the first, each with the pointer
// where it was at that moment, so no press between two frames is lost or lands in the wrong
// place. Tests set a snapshot directly.
#pragma once

#include <bitset>
#include <functional>
#include <vector>

namespace platform {
class InputState;
}

namespace demogui {

struct InputSnapshot {
    // Pointer in the GUI's units (window pixels divided by the GUI's scale), origin top left, now
    // and at the previous sample.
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
    // The key is the auto-repeat of a held key: text being typed takes it, commands do not.
    bool keyRepeat = false;
    // Keys held at this sample, by virtual-key code (Ctrl + digit, Shift for upper case).
    std::bitset<256> keysDown;
    // The window's size in the GUI's units.
    int screenWidth = 0, screenHeight = 0;

    bool isKeyDown(int virtualKey) const {
        return virtualKey >= 0 && virtualKey < static_cast<int>(keysDown.size()) && keysDown[virtualKey];
    }
};

// The snapshot of the current frame.
const InputSnapshot& input();
// Replaces the snapshot; lets tests feed the GUI exactly the input they mean.
void setInput(const InputSnapshot& snapshot);

// Samples the system object's window at the GUI's scale; nothing happens while there is no window.
void sampleInput();
// Samples the given input state of a window with the given client size in pixels, which the
// snapshots give in the GUI's units at this scale. The current snapshot is then the last of the
// frame's.
void sampleInput(const platform::InputState& state, int width, int height, float scale = 1.0f);
// The snapshots of the last sample, in the order things happened (at least one).
const std::vector<InputSnapshot>& frameInputs();
// Makes each of the last sample's snapshots current in turn and calls handle; true when any
// call answered true. The last one stays current.
bool forEachFrameInput(const std::function<bool()>& handle);

// Derived queries on the current snapshot.
int mouseX();
int mouseY();
int mouseDeltaX();
int mouseDeltaY();
// Wheel notches since the previous sample.
float wheelDelta();

}  // namespace demogui
