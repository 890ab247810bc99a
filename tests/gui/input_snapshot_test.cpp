// The snapshot taken from a window's input state: button edges (a quick click included), the
// key poll in which the last hit code wins, wheel notches and pointer deltas.
#include <gtest/gtest.h>

#include <vector>

#include "gui/input_snapshot.h"
#include "platform/input_state.h"

using demogui::input;
using demogui::sampleInput;
using platform::InputState;

namespace {

class InputSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override { demogui::setInput({}); }
    // One frame: the window's message step, whatever arrives in it, then the GUI's sample.
    template <typename Messages>
    void frame(Messages messages) {
        state.beginMessageStep();
        messages(state);
        sampleInput(state, 800, 600);
    }
    void quietFrame() {
        frame([](InputState&) {});
    }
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

    frame([](InputState& s) { s.rightButton(true); });
    EXPECT_TRUE(input().rightPressed);
    EXPECT_FALSE(input().leftPressed);
}

TEST_F(InputSnapshotTest, AClickBetweenTwoSamplesArrivesAsPressThenRelease) {
    frame([](InputState& s) {
        s.leftButton(true);
        s.leftButton(false);
    });
    EXPECT_TRUE(input().leftPressed);
    EXPECT_TRUE(input().leftDown);
    EXPECT_FALSE(input().leftReleased);

    quietFrame();
    EXPECT_TRUE(input().leftReleased);
    EXPECT_FALSE(input().leftPressed);
    EXPECT_FALSE(input().leftDown);

    quietFrame();
    EXPECT_FALSE(input().leftReleased);

    frame([](InputState& s) {
        s.rightButton(true);
        s.rightButton(false);
    });
    EXPECT_TRUE(input().rightPressed);
    quietFrame();
    EXPECT_TRUE(input().rightReleased);
}

TEST_F(InputSnapshotTest, OfSeveralKeysHitInOneFrameTheLastInPollOrderWins) {
    struct Case {
        std::vector<int> hit;
        int expected;
    };
    const Case cases[] = {
        {{'A', 8}, 8},         // Backspace is polled after the letters
        {{'Z', '0'}, '0'},     // digits after letters
        {{46, 44}, 44},        // Delete, then the Print Screen code later
        {{63, 'Q'}, 63},       // '?' is polled last of all
        {{13, 8}, 13},
        {{'M'}, 'M'},
    };
    for (const Case& c : cases) {
        frame([&](InputState& s) {
            for (int code : c.hit) {
                s.keyPressed(code);
                s.keyReleased(code);
            }
        });
        EXPECT_TRUE(input().anyKeyHit);
        EXPECT_EQ(input().keyCode, c.expected);
    }
}

TEST_F(InputSnapshotTest, KeysOutsideThePollAreNotHitsButAreHeld) {
    frame([](InputState& s) {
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
    frame([](InputState& s) { s.mouseMoved(100.7f, 50.2f); });
    frame([](InputState& s) {
        s.mouseMoved(90.0f, 75.9f);
        s.wheelTurned(2);
    });
    EXPECT_EQ(demogui::mouseX(), 90);
    EXPECT_EQ(demogui::mouseY(), 75);
    EXPECT_EQ(demogui::mouseDeltaX(), -10);  // int(90 - 100.7)
    EXPECT_EQ(demogui::mouseDeltaY(), 25);
    EXPECT_FLOAT_EQ(demogui::wheelDelta(), 2.0f);
    EXPECT_EQ(input().screenWidth, 800);
    EXPECT_EQ(input().screenHeight, 600);

    frame([](InputState& s) { s.wheelTurned(-1); });
    EXPECT_FLOAT_EQ(demogui::wheelDelta(), -1.0f);
    quietFrame();
    EXPECT_FLOAT_EQ(demogui::wheelDelta(), 0.0f);
    EXPECT_EQ(demogui::mouseDeltaX(), 0);
}

}  // namespace
