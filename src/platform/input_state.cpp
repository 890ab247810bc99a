/*
 * Keeps the held input levels and per-step press records for both the window and replays. Every
 * event goes through InputState::apply, which drops unused codes and no-op events, updates the
 * levels, appends the event to the step list and counts presses. beginMessageStep must run before
 * each step's events, since it clears the counts and hit flags and snapshots the levels.
 */
#include "platform/input_state.h"

#include <limits>

namespace platform {
namespace {

bool isShift(int virtualKey) { return virtualKey == vk::LeftShift || virtualKey == vk::RightShift; }
bool isControl(int virtualKey) { return virtualKey == vk::LeftControl || virtualKey == vk::RightControl; }
bool isAlt(int virtualKey) { return virtualKey == vk::LeftAlt || virtualKey == vk::RightAlt; }

}  // namespace

void InputLevels::apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyDown:
        case Kind::KeyRepeat:
        case Kind::KeyUp:
            // Out-of-range codes are ignored so the bitset is never indexed past its end.
            if (!inRange(event.code)) return;
            keys[event.code] = event.kind != Kind::KeyUp;
            // Shift, Control and Alt stay down while either side is held.
            keys[vk::Shift] = keys[vk::LeftShift] || keys[vk::RightShift];
            keys[vk::Control] = keys[vk::LeftControl] || keys[vk::RightControl];
            keys[vk::Alt] = keys[vk::LeftAlt] || keys[vk::RightAlt];
            return;
        case Kind::Move:
            mouseX = event.x;
            mouseY = event.y;
            return;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            if (event.code == kLeftButton) left = event.kind == Kind::ButtonDown;
            if (event.code == kRightButton) right = event.kind == Kind::ButtonDown;
            return;
        case Kind::Wheel:
            // Each notch adds 120, so two notches toward the user (-2) subtract 240.
            wheel += 120.0f * static_cast<float>(event.notches);
            return;
    }
}

void InputState::beginMessageStep() {
    pressCount_.fill(0);
    leftHit_ = false;
    rightHit_ = false;
    stepEvents_.clear();
    stepStart_ = levels_;
}

void InputState::apply(const InputEvent& event) {
    // Codes the engine has no use for are not taken at all, so a recording holds only what counted.
    if (event.isKey() && !InputLevels::inRange(event.code)) return;
    if (event.isButton() && event.code != kLeftButton && event.code != kRightButton) return;
    // Checked before levels_.apply, since it compares the event against the levels as they are
    // before it.
    if (!changesAnything(event)) return;
    levels_.apply(event);
    stepEvents_.push_back(event);
    if (event.isKeyPress()) {
        const auto count = [this](int code) {
            // Counts stop at 65535 instead of wrapping back to zero.
            if (pressCount_[code] < std::numeric_limits<std::uint16_t>::max()) ++pressCount_[code];
        };
        count(event.code);
        // A side-specific modifier press also counts for the combined code, so either Shift makes
        // vk::Shift hit.
        if (isShift(event.code)) count(vk::Shift);
        if (isControl(event.code)) count(vk::Control);
        if (isAlt(event.code)) count(vk::Alt);
    }
    if (event.kind == InputEvent::Kind::ButtonDown) {
        leftHit_ = leftHit_ || event.code == kLeftButton;
        rightHit_ = rightHit_ || event.code == kRightButton;
    }
}

// A press while the key is held is recorded as KeyRepeat, so two presses without a release read as
// KeyDown then KeyRepeat.
void InputState::keyPressed(int virtualKey) {
    const bool held = isKeyDown(virtualKey);
    apply(InputEvent::key(held ? InputEvent::Kind::KeyRepeat : InputEvent::Kind::KeyDown, virtualKey));
}

bool InputState::changesAnything(const InputEvent& event) const {
    switch (event.kind) {
        case InputEvent::Kind::KeyUp:
            return levels_.isKeyDown(event.code);
        case InputEvent::Kind::Move:
            return event.x != levels_.mouseX || event.y != levels_.mouseY;
        case InputEvent::Kind::ButtonUp:
            return event.code == kLeftButton ? levels_.left : levels_.right;
        case InputEvent::Kind::Wheel:
            return event.notches != 0;
        default:
            // Key presses and button presses always count, even when repeated, so each auto-repeat
            // adds to the press count.
            return true;
    }
}

int InputState::keyPressCount(int virtualKey) const {
    return InputLevels::inRange(virtualKey) ? pressCount_[virtualKey] : 0;
}

}  // namespace platform
