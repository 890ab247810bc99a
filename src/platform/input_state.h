// The raw input that the window records and the rest of the engine polls: what is held now
// (keys, pointer, buttons, wheel), what was pressed since the last message step, and the
// events of that step in the order they came. Plain data, so it is testable without a window.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/input_event.h"
#include "platform/virtual_keys.h"

namespace platform {

// What is held at one moment.
struct InputLevels {
    std::bitset<kVirtualKeyCount> keys;
    float mouseX = 0.0f, mouseY = 0.0f;
    // Running wheel position: 120 per notch, positive away from the user.
    float wheel = 0.0f;
    bool left = false, right = false;

    void apply(const InputEvent& event);
    // Codes outside 1..255 are never down.
    bool isKeyDown(int virtualKey) const { return inRange(virtualKey) && keys[virtualKey]; }
    static bool inRange(int virtualKey) { return virtualKey > 0 && virtualKey < kVirtualKeyCount; }
};

class InputState {
public:
    // Start of a message step: the presses and events of the previous step are forgotten.
    void beginMessageStep();

    // The one way in, for the window's own events and for replayed ones alike.
    void apply(const InputEvent& event);

    // Shorthands for apply. A press of a key that is already down counts as its auto-repeat.
    void keyPressed(int virtualKey);
    void keyReleased(int virtualKey) { apply(InputEvent::key(InputEvent::Kind::KeyUp, virtualKey)); }
    void mouseMoved(float x, float y) { apply(InputEvent::move(x, y)); }
    void leftButton(bool down) { apply(InputEvent::button(down, kLeftButton)); }
    void rightButton(bool down) { apply(InputEvent::button(down, kRightButton)); }
    void wheelTurned(int notches) { apply(InputEvent::wheel(notches)); }

    // Codes outside 1..255 are never down and never hit.
    bool isKeyDown(int virtualKey) const { return levels_.isKeyDown(virtualKey); }
    // Pressed (auto-repeat included) during this message step, even if released again already.
    bool isKeyHit(int virtualKey) const { return keyPressCount(virtualKey) > 0; }
    // How often it was pressed during this step, so that no press between two frames is lost.
    int keyPressCount(int virtualKey) const;

    float mouseX() const { return levels_.mouseX; }
    float mouseY() const { return levels_.mouseY; }
    float wheel() const { return levels_.wheel; }
    bool isLeftDown() const { return levels_.left; }
    bool isRightDown() const { return levels_.right; }
    // The button went down during this message step, even if it is up again already: a quick
    // click must not vanish between two frames.
    bool wasLeftHit() const { return leftHit_; }
    bool wasRightHit() const { return rightHit_; }

    const InputLevels& levels() const { return levels_; }
    // What was held when this message step began, and what came since, in order: enough to
    // tell what was held at each event.
    const InputLevels& levelsAtStepStart() const { return stepStart_; }
    const std::vector<InputEvent>& stepEvents() const { return stepEvents_; }

private:
    // A release of what is not held, or a move to where the pointer is, is no event at all.
    bool changesAnything(const InputEvent& event) const;

    InputLevels levels_;
    InputLevels stepStart_;
    std::vector<InputEvent> stepEvents_;
    std::array<std::uint16_t, kVirtualKeyCount> pressCount_{};
    bool leftHit_ = false;
    bool rightHit_ = false;
};

}  // namespace platform
