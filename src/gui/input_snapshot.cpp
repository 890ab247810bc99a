#include "gui/input_snapshot.h"

#include <utility>

#include "core/demo_system.h"
#include "gui/gui_context.h"
#include "gui/gui_scale.h"
#include "platform/gl_window.h"
#include "platform/input_state.h"

namespace demogui {
namespace {

InputSnapshot current;

// The keys the GUI takes: letters, digits, then the editing and paging keys (some codes stand
// twice, as they always have). Every press of one of them arrives, in the order pressed.
constexpr int kPollOrder[] = {
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 8,  13, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 32, 46, 44, 59, 45, 33, 63,
};

bool isPolled(int code) {
    for (int polled : kPollOrder) {
        if (polled == code) return true;
    }
    return false;
}

// Turns one message step's events into snapshots. A snapshot holds at most one action (a
// button edge, a polled key press, or wheel turns); the next action, or a move or key change
// after it, begins the next snapshot, so each sees what was held and where the pointer was.
class FrameSplitter {
public:
    FrameSplitter(const InputSnapshot& previous, const platform::InputLevels& start, int width, int height,
                  float scale)
        : previous_(previous), levels_(start), width_(width), height_(height), scale_(scale) {
        begin();
    }

    void take(const platform::InputEvent& event) {
        using Kind = platform::InputEvent::Kind;
        switch (event.kind) {
            case Kind::Move:
                if (hasAction()) flush();
                moved_ = true;
                break;
            case Kind::ButtonDown:
            case Kind::ButtonUp: {
                // A drag's last stretch is seen with the button still held, before its release.
                if (hasAction() || (moved_ && (levels_.left || levels_.right))) flush();
                const bool down = event.kind == Kind::ButtonDown;
                bool& pressed = event.code == platform::kLeftButton ? pending_.leftPressed : pending_.rightPressed;
                bool& released = event.code == platform::kLeftButton ? pending_.leftReleased : pending_.rightReleased;
                (down ? pressed : released) = true;
                edge_ = true;
                break;
            }
            case Kind::Wheel:
                if (key_ || edge_) flush();
                wheel_ = true;
                break;
            case Kind::KeyDown:
            case Kind::KeyRepeat:
                if (isPolled(event.code)) {
                    if (hasAction()) flush();
                    pending_.anyKeyHit = true;
                    pending_.keyCode = event.code;
                    pending_.keyRepeat = event.kind == Kind::KeyRepeat;
                    key_ = true;
                } else if (key_) {
                    flush();
                }
                break;
            case Kind::KeyUp:
                if (key_) flush();
                break;
        }
        levels_.apply(event);
        dirty_ = true;
    }

    std::vector<InputSnapshot> finish() {
        if (dirty_ || snapshots_.empty()) flush();
        return std::move(snapshots_);
    }

private:
    bool hasAction() const { return key_ || edge_ || wheel_; }

    void begin() {
        pending_ = InputSnapshot{};
        key_ = edge_ = wheel_ = moved_ = dirty_ = false;
    }

    void flush() {
        InputSnapshot& s = pending_;
        s.prevMouseX = previous_.mouseX;
        s.prevMouseY = previous_.mouseY;
        s.prevWheel = previous_.wheel;
        s.mouseX = toGuiUnits(levels_.mouseX, scale_);
        s.mouseY = toGuiUnits(levels_.mouseY, scale_);
        s.wheel = levels_.wheel;
        s.leftDown = levels_.left;
        s.rightDown = levels_.right;
        s.keysDown = levels_.keys;
        s.screenWidth = guiScreenSize(width_, scale_);
        s.screenHeight = guiScreenSize(height_, scale_);
        snapshots_.push_back(s);
        previous_ = s;
        begin();
    }

    InputSnapshot previous_;
    platform::InputLevels levels_;
    int width_, height_;
    float scale_;
    InputSnapshot pending_;
    bool key_ = false, edge_ = false, wheel_ = false, moved_ = false, dirty_ = false;
    std::vector<InputSnapshot> snapshots_;
};

std::vector<InputSnapshot> frame{InputSnapshot{}};

}  // namespace

const InputSnapshot& input() { return current; }

void setInput(const InputSnapshot& snapshot) {
    current = snapshot;
    frame.assign(1, snapshot);
}

void sampleInput() {
    platform::GLWindow* window = democore::DemoSystem::instance().window();
    if (window == nullptr) return;
    // Again each frame: the script that may set the scale is read after the GUI is set up.
    setGuiScale(guiScaleFor(window->getWidth(), window->getHeight(), democore::DemoSystem::instance().getGuiScale()));
    sampleInput(window->input(), window->getWidth(), window->getHeight(), guiScale());
}

void sampleInput(const platform::InputState& state, int width, int height, float scale) {
    FrameSplitter splitter(current, state.levelsAtStepStart(), width, height, scale);
    for (const platform::InputEvent& event : state.stepEvents()) splitter.take(event);
    frame = splitter.finish();
    current = frame.back();
}

const std::vector<InputSnapshot>& frameInputs() { return frame; }

bool forEachFrameInput(const std::function<bool()>& handle) {
    const std::vector<InputSnapshot> snapshots = frame;
    bool any = false;
    for (const InputSnapshot& snapshot : snapshots) {
        current = snapshot;
        any = handle() || any;
    }
    return any;
}

int mouseX() { return static_cast<int>(current.mouseX); }
int mouseY() { return static_cast<int>(current.mouseY); }
int mouseDeltaX() { return static_cast<int>(current.mouseX - current.prevMouseX); }
int mouseDeltaY() { return static_cast<int>(current.mouseY - current.prevMouseY); }
float wheelDelta() { return (current.wheel - current.prevWheel) / 120.0f; }

}  // namespace demogui
