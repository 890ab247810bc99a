#include "gui/input_snapshot.h"

#include "core/demo_system.h"
#include "platform/gl_window.h"
#include "platform/input_state.h"

namespace demogui {
namespace {

InputSnapshot current;

// Letters, digits, then the editing and paging keys; a later hit code wins over an earlier one,
// so of two keys hit in one frame only one arrives. Some codes stand twice, as they always have.
constexpr int kPollOrder[] = {
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 8,  13, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 32, 46, 44, 59, 45, 33, 63,
};

struct ButtonSample {
    bool down = false, pressed = false, released = false;
};

// A press released again before this sample still counts as down at this sample, so a quick
// click arrives as a press now and a release at the next sample instead of vanishing.
ButtonSample sampleButton(bool wasDown, bool downNow, bool hitSinceLastStep) {
    const bool down = downNow || hitSinceLastStep;
    return {down, !wasDown && down, wasDown && !down};
}

}  // namespace

const InputSnapshot& input() { return current; }

void setInput(const InputSnapshot& snapshot) { current = snapshot; }

void sampleInput() {
    platform::GLWindow* window = democore::DemoSystem::instance().window();
    if (window == nullptr) return;
    sampleInput(window->input(), window->getWidth(), window->getHeight());
}

void sampleInput(const platform::InputState& state, int width, int height) {
    InputSnapshot& s = current;
    s.prevMouseX = s.mouseX;
    s.prevMouseY = s.mouseY;
    s.prevWheel = s.wheel;
    s.mouseX = state.mouseX();
    s.mouseY = state.mouseY();
    s.wheel = state.wheel();

    const ButtonSample left = sampleButton(s.leftDown, state.isLeftDown(), state.wasLeftHit());
    const ButtonSample right = sampleButton(s.rightDown, state.isRightDown(), state.wasRightHit());
    s.leftDown = left.down;
    s.leftPressed = left.pressed;
    s.leftReleased = left.released;
    s.rightDown = right.down;
    s.rightPressed = right.pressed;
    s.rightReleased = right.released;

    s.screenWidth = width;
    s.screenHeight = height;

    s.anyKeyHit = false;
    s.keyCode = 0;
    for (int code : kPollOrder) {
        if (!state.isKeyHit(code)) continue;
        s.keyCode = code;
        s.anyKeyHit = true;
    }
    for (std::size_t code = 0; code < s.keysDown.size(); ++code) s.keysDown[code] = state.isKeyDown(static_cast<int>(code));
}

int mouseX() { return static_cast<int>(current.mouseX); }
int mouseY() { return static_cast<int>(current.mouseY); }
int mouseDeltaX() { return static_cast<int>(current.mouseX - current.prevMouseX); }
int mouseDeltaY() { return static_cast<int>(current.mouseY - current.prevMouseY); }
float wheelDelta() { return (current.wheel - current.prevWheel) / 120.0f; }

}  // namespace demogui
