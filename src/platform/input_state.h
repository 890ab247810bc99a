// The raw input that the window records and the rest of the engine polls: two flag arrays by
// virtual-key code, mouse position, buttons and wheel. Plain data, so it is testable without a
// window.
#pragma once

#include <array>

#include "platform/virtual_keys.h"

namespace platform {

class InputState {
public:
    // Start of a message step: the key hits of the previous step are forgotten.
    void beginMessageStep() {
        keyHit_.fill(false);
        leftHit_ = false;
        rightHit_ = false;
    }

    void keyPressed(int virtualKey);
    void keyReleased(int virtualKey);
    // Codes outside 0..255 are never down and never hit.
    bool isKeyDown(int virtualKey) const;
    bool isKeyHit(int virtualKey) const;

    void mouseMoved(float x, float y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    void leftButton(bool down) {
        leftDown_ = down;
        leftHit_ = leftHit_ || down;
    }
    void rightButton(bool down) {
        rightDown_ = down;
        rightHit_ = rightHit_ || down;
    }
    // One notch is 120 units; positive turns away from the user.
    void wheelTurned(int notches) { wheel_ += 120.0f * static_cast<float>(notches); }

    float mouseX() const { return mouseX_; }
    float mouseY() const { return mouseY_; }
    float wheel() const { return wheel_; }
    bool isLeftDown() const { return leftDown_; }
    bool isRightDown() const { return rightDown_; }
    // The button went down during this message step, even if it is up again already: a quick
    // click must not vanish between two frames.
    bool wasLeftHit() const { return leftHit_; }
    bool wasRightHit() const { return rightHit_; }

private:
    static bool inRange(int virtualKey) { return virtualKey > 0 && virtualKey < kVirtualKeyCount; }
    // Shift and Control stay down while either side is held.
    void updateEitherSide(int combined, int left, int right);

    std::array<bool, kVirtualKeyCount> keyDown_{};
    std::array<bool, kVirtualKeyCount> keyHit_{};
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
    float wheel_ = 0.0f;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool leftHit_ = false;
    bool rightHit_ = false;
};

}  // namespace platform
