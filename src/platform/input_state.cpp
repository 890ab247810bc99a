#include "platform/input_state.h"

namespace platform {

void InputState::keyPressed(int virtualKey) {
    if (!inRange(virtualKey)) return;
    keyDown_[virtualKey] = true;
    keyHit_[virtualKey] = true;
    if (virtualKey == vk::LeftShift || virtualKey == vk::RightShift) keyHit_[vk::Shift] = true;
    if (virtualKey == vk::LeftControl || virtualKey == vk::RightControl) keyHit_[vk::Control] = true;
    updateEitherSide(vk::Shift, vk::LeftShift, vk::RightShift);
    updateEitherSide(vk::Control, vk::LeftControl, vk::RightControl);
}

void InputState::keyReleased(int virtualKey) {
    if (!inRange(virtualKey)) return;
    keyDown_[virtualKey] = false;
    updateEitherSide(vk::Shift, vk::LeftShift, vk::RightShift);
    updateEitherSide(vk::Control, vk::LeftControl, vk::RightControl);
}

bool InputState::isKeyDown(int virtualKey) const { return inRange(virtualKey) && keyDown_[virtualKey]; }

bool InputState::isKeyHit(int virtualKey) const { return inRange(virtualKey) && keyHit_[virtualKey]; }

void InputState::updateEitherSide(int combined, int left, int right) {
    keyDown_[combined] = keyDown_[left] || keyDown_[right];
}

}  // namespace platform
