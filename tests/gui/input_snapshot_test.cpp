// The snapshots taken from a window's input state: button edges, every click and key press of
// a frame in its own snapshot with the pointer where it happened (so nothing between two frames
// is lost), wheel notches and pointer deltas.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "gui/input_snapshot.h"
#include "platform/input_state.h"

using demogui::input;
using demogui::sampleInput;
using platform::InputState;

namespace {

class InputSnapshotTest : public ::testing::Test {
protected:
    // Each test starts from a blank current snapshot, so edges and deltas in its first frame are
    // measured against nothing rather than against an earlier test's pointer or keys.
    void SetUp() override { demogui::setInput({}); }
    // One frame: the window's message step, whatever arrives in it, then the GUI's sample.
    template <typename Messages>
    void frame(Messages messages) {
        // The window state's step is opened before any message is fed and sampled after the last,
        // always at 800 × 600, which is the screen size PointerWheelAndScreenSize expects back.
        state.beginMessageStep();
        messages(state);
        sampleInput(state, 800, 600);
    }
    void quietFrame() {
        frame([](InputState&) {});
    }
    // One InputState lives across a test's frames, so a button or key held in one frame is still
    // held in the next; quietFrame depends on this to show "still held".
    InputState state;
};

TEST_F(InputSnapshotTest, ButtonEdgesFollowTheHeldState) {
    frame([](InputState& s) { s.leftButton(true); });
    EXPECT_TRUE(input().leftPressed);
    EXPECT_TRUE(input().leftDown);
    EXPECT_FALSE(input().leftReleased);

    quietFrame();  // still held
    EXPECT_FALSE(input().leftPressed);
    EXPECT_TRUE(input().leftDown);

    frame([](InputState& s) { s.leftButton(false); });
    EXPECT_TRUE(input().leftReleased);
    EXPECT_FALSE(input().leftDown);

    // The right button has its own edge: pressing it leaves leftPressed false.
    frame([](InputState& s) { s.rightButton(true); });
    EXPECT_TRUE(input().rightPressed);
    EXPECT_FALSE(input().leftPressed);
}

// What one frame's snapshots carry, for comparing whole frames at once.
struct Seen {
    int x, y;
    bool pressed, down, released;
    int key;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "(" << s.x << "," << s.y << (s.pressed ? " pressed" : "") << (s.down ? " down" : "")
               << (s.released ? " released" : "") << " key " << s.key << ")";
}
// Flattens the frame's snapshots for one comparison; a key is recorded only when anyKeyHit is set,
// otherwise 0, and the pointer is truncated to whole units.
std::vector<Seen> seenThisFrame() {
    std::vector<Seen> seen;
    for (const auto& s : demogui::frameInputs()) {
        seen.push_back({static_cast<int>(s.mouseX), static_cast<int>(s.mouseY), s.leftPressed, s.leftDown,
                        s.leftReleased, s.anyKeyHit ? s.keyCode : 0});
    }
    return seen;
}

TEST_F(InputSnapshotTest, EveryClickAndKeyBetweenTwoFramesArrivesWhereAndInTheOrderItHappened) {
    struct Case {
        const char* what;
        std::function<void(InputState&)> messages;
        std::vector<Seen> expected;
    };
    // Each case starts from a blank snapshot and a fresh InputState (see the loop), so the pointer
    // begins at 0, 0 and nothing is held.
    const Case cases[] = {
        {"nothing happened: one snapshot",
         [](InputState&) {},
         {{0, 0, false, false, false, 0}}},
        {"a click: the press, then the release",
         [](InputState& s) {
             s.leftButton(true);
             s.leftButton(false);
         },
         {{0, 0, true, true, false, 0}, {0, 0, false, false, true, 0}}},
        {"two clicks at two places, then a move",
         [](InputState& s) {
             s.mouseMoved(10, 20);
             s.leftButton(true);
             s.leftButton(false);
             s.mouseMoved(300, 40);
             s.leftButton(true);
             s.leftButton(false);
             s.mouseMoved(500, 500);
         },
         {{10, 20, true, true, false, 0},
          {10, 20, false, false, true, 0},
          {300, 40, true, true, false, 0},
          {300, 40, false, false, true, 0},
          {500, 500, false, false, false, 0}}},
        {"a drag: press here, release there",
         [](InputState& s) {
             // The two moves while held collapse into one snapshot at the last position, 200, 100,
             // still down; only then comes the release.
             s.mouseMoved(100, 100);
             s.leftButton(true);
             s.mouseMoved(150, 100);
             s.mouseMoved(200, 100);
             s.leftButton(false);
         },
         {{100, 100, true, true, false, 0}, {200, 100, false, true, false, 0}, {200, 100, false, false, true, 0}}},
        {"ten Backspaces: ten presses",
         [](InputState& s) {
             // Ten press and release pairs give ten key snapshots, not one, so a fast typist's
             // repeated Backspace is not merged.
             for (int i = 0; i < 10; ++i) {
                 s.keyPressed(8);
                 s.keyReleased(8);
             }
         },
         // and a last one for the key let go: the frame ends with nothing held
         [] {
             std::vector<Seen> seen(10, Seen{0, 0, false, false, false, 8});
             seen.push_back({0, 0, false, false, false, 0});
             return seen;
         }()},
        {"keys in the order typed, not in poll order",
         [](InputState& s) {
             for (int code : {8, int{'A'}, int{'0'}, int{'Z'}}) {
                 s.keyPressed(code);
                 s.keyReleased(code);
             }
         },
         {{0, 0, false, false, false, 8},
          {0, 0, false, false, false, 'A'},
          {0, 0, false, false, false, '0'},
          {0, 0, false, false, false, 'Z'},
          {0, 0, false, false, false, 0}}},
        {"a key typed, then a click elsewhere",
         [](InputState& s) {
             // Q keeps the pointer at 5, 5 where it was typed; the press that follows is reported
             // at 60, 70. Nothing is let go, and the expected list ends with the press.
             s.mouseMoved(5, 5);
             s.keyPressed('Q');
             s.mouseMoved(60, 70);
             s.leftButton(true);
         },
         {{5, 5, false, false, false, 'Q'}, {60, 70, true, true, false, 0}}},
    };
    for (const Case& c : cases) {
        demogui::setInput({});
        state = InputState{};
        frame(c.messages);
        EXPECT_EQ(seenThisFrame(), c.expected) << c.what;
        // The frame's last snapshot stays current for drawing and for the next frame's deltas.
        EXPECT_EQ(input().mouseX, demogui::frameInputs().back().mouseX) << c.what;
    }
}

TEST_F(InputSnapshotTest, EachSnapshotSeesTheKeysHeldAtItsMoment) {
    frame([](InputState& s) {
        // In the snapshot, left Ctrl (162) is read as 17, the either-side code, at the moment 2 is
        // hit.
        s.keyPressed(162);  // Ctrl, then 2 tapped quickly: the view switch must see both held
        s.keyPressed('2');
        s.keyReleased('2');
        s.keyReleased(162);
        s.keyPressed(160);  // Shift held for the first K only
        s.keyPressed('K');
        s.keyReleased('K');
        s.keyReleased(160);
        s.keyPressed('K');
    });
    const auto& snapshots = demogui::frameInputs();
    // At least three snapshots: one for 2 and one for each K.
    ASSERT_GE(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0].keyCode, '2');
    EXPECT_TRUE(snapshots[0].isKeyDown(17));
    EXPECT_TRUE(snapshots[0].isKeyDown('2'));
    std::vector<bool> shiftAtK;
    for (const auto& s : snapshots) {
        if (s.anyKeyHit && s.keyCode == 'K') shiftAtK.push_back(s.isKeyDown(16));
    }
    // Shift (160, read as 16) is held for the first K and released before the second.
    EXPECT_EQ(shiftAtK, (std::vector<bool>{true, false}));
    // The last K follows a release, so it is a fresh press, not a repeat.
    EXPECT_FALSE(snapshots.back().keyRepeat);
    // Ctrl was released during the frame, so the current snapshot no longer holds it.
    EXPECT_FALSE(input().isKeyDown(17));
}

TEST_F(InputSnapshotTest, AnAutoRepeatIsMarkedAsSuch) {
    frame([](InputState& s) { s.keyPressed(46); });
    EXPECT_FALSE(input().keyRepeat);
    frame([](InputState& s) {
        // A second press of 46 with no release in between is marked as a repeat. Both presses in
        // this frame get their own snapshot, and both are marked.
        s.keyPressed(46);  // still held: the window's auto-repeat
        s.keyPressed(46);
    });
    ASSERT_EQ(demogui::frameInputs().size(), 2u);
    for (const auto& s : demogui::frameInputs()) {
        EXPECT_EQ(s.keyCode, 46);
        EXPECT_TRUE(s.keyRepeat);
    }
}

TEST_F(InputSnapshotTest, EachSnapshotIsHandledInTurnAndTheLastStaysCurrent) {
    frame([](InputState& s) {
        s.keyPressed('A');
        s.keyPressed('B');
        s.keyPressed('C');
    });
    std::vector<int> handled;
    // Every snapshot is handled even after one returns true ('B'); the result is true if any call
    // returned true, and afterwards input() is the last snapshot, 'C'.
    const bool any = demogui::forEachFrameInput([&handled] {
        handled.push_back(input().keyCode);
        return input().keyCode == 'B';
    });
    EXPECT_TRUE(any);
    EXPECT_EQ(handled, (std::vector<int>{'A', 'B', 'C'}));
    EXPECT_EQ(input().keyCode, 'C');

    // A snapshot set by hand is the frame's only one.
    demogui::InputSnapshot alone;
    alone.keyCode = 'Q';
    // setInput replaces the frame's snapshots, so forEachFrameInput runs exactly once, on this
    // one.
    demogui::setInput(alone);
    handled.clear();
    EXPECT_FALSE(demogui::forEachFrameInput([&handled] {
        handled.push_back(input().keyCode);
        return false;
    }));
    EXPECT_EQ(handled, std::vector<int>{'Q'});
}

TEST_F(InputSnapshotTest, KeysOutsideThePollAreNotHitsButAreHeld) {
    frame([](InputState& s) {
        // Tab and Shift are held but give no hit, so keyCode stays 0; left shift (160) is again
        // read as 16. Codes outside the key set, such as -1 or 999, read as not held.
        s.keyPressed(9);    // Tab
        s.keyPressed(160);  // left shift: the snapshot sees either-side Shift held
    });
    EXPECT_FALSE(input().anyKeyHit);
    EXPECT_EQ(input().keyCode, 0);
    EXPECT_TRUE(input().isKeyDown(9));
    EXPECT_TRUE(input().isKeyDown(16));
    EXPECT_FALSE(input().isKeyDown(17));
    EXPECT_FALSE(input().isKeyDown(-1));
    EXPECT_FALSE(input().isKeyDown(999));

    quietFrame();  // the key stays held, the hit is gone
    EXPECT_TRUE(input().isKeyDown(9));
    EXPECT_FALSE(input().anyKeyHit);
}

TEST_F(InputSnapshotTest, PointerWheelAndScreenSize) {
    // The pointer is truncated, not rounded: 75.9 reads as 75.
    frame([](InputState& s) { s.mouseMoved(100.7f, 50.2f); });
    frame([](InputState& s) {
        s.mouseMoved(90.0f, 75.9f);
        s.wheelTurned(2);
    });
    EXPECT_EQ(demogui::mouseX(), 90);
    EXPECT_EQ(demogui::mouseY(), 75);
    EXPECT_EQ(demogui::mouseDeltaX(), -10);  // int(90 - 100.7)
    // int(75.9 - 50.2) = int(25.7) = 25.
    EXPECT_EQ(demogui::mouseDeltaY(), 25);
    // The wheel gives this frame's notches, not a running total: 2 here, then -1 replaces it, and
    // a quiet frame reads 0.
    EXPECT_FLOAT_EQ(demogui::wheelDelta(), 2.0f);
    EXPECT_EQ(input().screenWidth, 800);
    EXPECT_EQ(input().screenHeight, 600);

    frame([](InputState& s) { s.wheelTurned(-1); });
    EXPECT_FLOAT_EQ(demogui::wheelDelta(), -1.0f);
    quietFrame();
    EXPECT_FLOAT_EQ(demogui::wheelDelta(), 0.0f);
    // With no move in the quiet frame, the previous and current pointer match, so the delta is 0.
    EXPECT_EQ(demogui::mouseDeltaX(), 0);
}

}  // namespace
