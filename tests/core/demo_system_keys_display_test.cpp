// The system object's clock, fps and developer keys, driven without a window: keys go straight
// into the window object's input arrays, and a fixed step stands in for the wall clock.
#include <gtest/gtest.h>

#include "support/test_songs.h"
#include "core/demo_context.h"
#include "core/demo_system.h"
#include "core/sound.h"
#include "platform/gl_window.h"
#include "platform/virtual_keys.h"
#include "support/scratch_folder.h"

using namespace democore;
namespace vk = platform::vk;

namespace {

// A production whose hooks do nothing and that always reports ready and still running, so the
// system never waits on it; it only counts how often the system hands it the keys.
class CountingProduction : public DemoContext {
public:
    CountingProduction() : DemoContext(kDemoProduction) {}
    void handleKeys() override { ++keyCalls; }
    bool isReady() override { return true; }
    bool keepRunning() override { return true; }
    void initScenes() override {}
    void start() override {}
    void stop() override {}
    void update() override {}
    void draw() override {}
    // Rises once per forwarded handleKeys call, so a test can tell whether a frame's keys reached
    // the production or stopped earlier.
    int keyCalls = 0;
};

class SystemTest : public ::testing::Test {
protected:
    // The system is a process-wide instance, so reset then initialise gives every test, and every
    // table case that calls SetUp again, the same clock, toggles and input arrays to start from.
    void SetUp() override {
        system.reset();
        system.initialise();
    }
    // Resetting on the way out keeps this test's pauses, seeks and handlers from reaching the next
    // test.
    void TearDown() override { system.reset(); }

    // One frame's keys: the message step starts, then the keys arrive.
    void frameWithKeys(std::initializer_list<int> pressed, std::initializer_list<int> released = {}) {
        // Keys are written straight into the window's input state after the step has begun, so
        // handleKeys sees them as this step's hits; a key in both lists goes down and up within
        // the one step and still counts as hit.
        platform::InputState& input = system.window()->input();
        input.beginMessageStep();
        for (int key : pressed) input.keyPressed(key);
        for (int key : released) input.keyReleased(key);
        system.handleKeys(production);
    }

    DemoSystem& system = DemoSystem::instance();
    CountingProduction production;
};

}  // namespace

// startMusic leaves the clock at 0 for the first frame; each later frameUpdate adds the fixed 40
// ms, so four frames read 0, 40, 80, 120.
TEST_F(SystemTest, FixedStepMovesTimeByExactlyTheStepFromTheFirstFrameOn) {
    system.useFixedStep(40);
    system.startMusic();
    std::vector<int> times;
    for (int i = 0; i < 4; ++i) {
        system.frameUpdate();
        times.push_back(system.getTime());
    }
    EXPECT_EQ(times, (std::vector<int>{0, 40, 80, 120}));
}

TEST_F(SystemTest, FpsIsMeasuredInDemoTimeAndHoldsStillWhilePaused) {
    system.useFixedStep(10);
    system.startMusic();
    EXPECT_EQ(system.getFps(), 0.0f);
    int frames = 0;
    // The 1000-frame cap ends the loop if no figure ever appears.
    while (system.getFps() == 0.0f && frames < 1000) {
        system.frameUpdate();
        ++frames;
    }
    // 102 frames cover 0..1010 ms: the first figure appears once more than a second has passed.
    EXPECT_EQ(frames, 102);
    // 102 frames over 1010 ms of demo time is about 100.99 frames a second.
    EXPECT_FLOAT_EQ(system.getFps(), 102.0f / 1010.0f * 1000.0f);

    const float before = system.getFps();
    system.setPaused(true);
    // Paused, 500 frames move neither the clock nor the figure, which keeps its last measured
    // value.
    for (int i = 0; i < 500; ++i) system.frameUpdate();
    EXPECT_EQ(system.getFps(), before);
    EXPECT_EQ(system.getTime(), 1010);
}

TEST_F(SystemTest, ArrowKeysSeekWhileHeldShiftMakesTheStepFine) {
    // Plain arrows seek 1000 ms and either shift key makes it 2 ms; seeking left stops at 0, and
    // both arrows held together cancel.
    const struct {
        const char* what;
        int timeBefore;
        std::vector<int> keys;
        int timeAfter;
    } cases[] = {
        {"right", 5000, {vk::Right}, 6000},
        {"shift right", 5000, {vk::LeftShift, vk::Right}, 5002},
        {"right shift key right", 5000, {vk::RightShift, vk::Right}, 5002},
        {"left", 5000, {vk::Left}, 4000},
        {"left clamps at zero", 500, {vk::Left}, 0},
        {"shift left", 5000, {vk::LeftShift, vk::Left}, 4998},
        {"both arrows cancel", 5000, {vk::Left, vk::Right}, 5000},
    };
    for (const auto& c : cases) {
        // Each case starts over from a reset, initialised system, since all cases share one
        // fixture.
        SetUp();
        system.clock().setTime(c.timeBefore);
        platform::InputState& input = system.window()->input();
        input.beginMessageStep();
        for (int key : c.keys) input.keyPressed(key);
        system.handleKeys(production);
        EXPECT_EQ(system.getTime(), c.timeAfter) << c.what;
        // Held: the next frame seeks again, without a new key-down.
        input.beginMessageStep();
        system.handleKeys(production);
        // Held, the same step is applied again: timeAfter plus (timeAfter - timeBefore), clamped
        // at 0; for right 6000 + 1000 = 7000, for the clamp case 0 - 500 gives 0.
        EXPECT_EQ(system.getTime(), 2 * c.timeAfter - c.timeBefore < 0 ? 0 : 2 * c.timeAfter - c.timeBefore)
            << c.what << " (held)";
    }
}

TEST_F(SystemTest, JumpGoesToTheJumpTimeEvenWhilePaused) {
    system.useFixedStep(10);
    system.startMusic();
    system.setJumpTime(5000);
    system.clock().setTime(20000);
    system.setPaused(true);
    // J going down and up within one step still triggers the jump, and the jump sets the clock
    // even though it is paused.
    frameWithKeys({vk::letter('J')}, {vk::letter('J')});
    EXPECT_EQ(system.getTime(), 5000);
    system.frameUpdate();
    system.frameUpdate();
    EXPECT_EQ(system.getTime(), 5000);  // stays until the pause ends
    system.setPaused(false);
    system.frameUpdate();
    EXPECT_EQ(system.getTime(), 5010);  // resuming goes on by one step, no catch-up
}

TEST_F(SystemTest, SAndTabToggleOncePerPress) {
    EXPECT_TRUE(system.isVolumeOn());
    // S toggles the volume and Tab the GUI's visibility, once per new press.
    frameWithKeys({vk::letter('S'), vk::Tab});
    EXPECT_FALSE(system.isVolumeOn());
    EXPECT_TRUE(system.isGuiVisible());
    // An empty step with the keys still down brings no new press, so there is no second toggle.
    frameWithKeys({});  // still held: no second toggle
    EXPECT_FALSE(system.isVolumeOn());
    EXPECT_TRUE(system.isGuiVisible());
    frameWithKeys({vk::letter('S'), vk::Tab}, {vk::letter('S'), vk::Tab});
    EXPECT_TRUE(system.isVolumeOn());
    EXPECT_FALSE(system.isGuiVisible());
    // The production was asked in each of the three frames, with or without new keys.
    EXPECT_EQ(production.keyCalls, 3);
}

// At a few frames a second a key can be pressed twice between two frames: each press toggles.
TEST_F(SystemTest, TwoPressesBetweenTwoFramesToggleTwice) {
    // Two full press-release pairs within one step; each pair must count as its own toggle.
    const auto twice = [this](int key) {
        platform::InputState& input = system.window()->input();
        input.beginMessageStep();
        for (int i = 0; i < 2; ++i) {
            input.keyPressed(key);
            input.keyReleased(key);
        }
        system.handleKeys(production);
    };
    twice(vk::Tab);
    EXPECT_FALSE(system.isGuiVisible());
    twice(vk::letter('S'));
    EXPECT_TRUE(system.isVolumeOn());
    // One toggle each makes the GUI visible and the volume off; the double Tab after it leaves the
    // GUI visible again.
    frameWithKeys({vk::Tab, vk::letter('S')}, {vk::Tab, vk::letter('S')});
    twice(vk::Tab);
    EXPECT_TRUE(system.isGuiVisible());
    EXPECT_FALSE(system.isVolumeOn());
}

TEST_F(SystemTest, WithoutDeveloperModeNoKeyActsAndTheProductionIsNotAsked) {
    system.setDeveloperMode(false);
    system.clock().setTime(5000);
    // Right, S, Tab and J all arrive, but none of them acts and the production is never asked.
    frameWithKeys({vk::Right, vk::letter('S'), vk::Tab, vk::letter('J')});
    EXPECT_EQ(system.getTime(), 5000);
    EXPECT_TRUE(system.isVolumeOn());
    EXPECT_FALSE(system.isGuiVisible());
    EXPECT_EQ(production.keyCalls, 0);
}

TEST_F(SystemTest, AVisibleGuiThatUsesTheKeysSwallowsThem) {
    bool guiUsesKeys = true;
    int guiCalls = 0;
    // The handler reports whether the GUI used this frame's keys; guiCalls shows whether it was
    // asked at all.
    system.setGuiInputHandler([&] {
        ++guiCalls;
        return guiUsesKeys;
    });
    frameWithKeys({vk::Right});  // GUI hidden: not asked
    EXPECT_EQ(guiCalls, 0);
    // Right went to the system and sought from 0 to 1000 ms.
    EXPECT_EQ(system.getTime(), 1000);

    system.toggleGui();
    frameWithKeys({vk::Tab});
    // With the GUI visible and taking the keys, neither the Tab toggle nor the production sees
    // them: keyCalls is still the 1 from the first frame.
    EXPECT_EQ(guiCalls, 1);
    EXPECT_TRUE(system.isGuiVisible());  // Tab went to the GUI
    EXPECT_EQ(system.getTime(), 1000);
    EXPECT_EQ(production.keyCalls, 1);

    guiUsesKeys = false;
    // Now the GUI declines the keys, so Tab reaches the system, hides the GUI, and the production
    // is asked again.
    frameWithKeys({vk::Tab});
    EXPECT_FALSE(system.isGuiVisible());
    EXPECT_EQ(production.keyCalls, 2);
}

TEST_F(SystemTest, LoadingBarCountsWithoutAWindow) {
    system.addLoadTotal(30);
    system.addLoadDone(2);
    EXPECT_EQ(system.getLoadTotal(), 30);
    EXPECT_EQ(system.getLoadDone(), 2);
    system.drawLoadingBar();  // no window: nothing to draw into, and no crash
    // initialise starts the load counts over.
    system.initialise();
    EXPECT_EQ(system.getLoadTotal(), 0);
}

TEST_F(SystemTest, SeekJumpAndPauseMoveMusicAndClockTogether) {
    ScratchFolder folder;
    // A 10 s, 16-bit stereo WAV at 44100 Hz, so the music's length is 10000 ms.
    testsongs::writeSong("song.wav", {testsongs::kWav16, 44100, 2, 10.0});
    ASSERT_TRUE(system.loadMusic("song.wav"));
    ASSERT_NE(system.music(), nullptr);
    ASSERT_EQ(system.music()->getLength(), 10000u);
    system.useFixedStep(10);
    system.startMusic();
    // While paused, only the seeks and jumps below move the clock, and each must move the music to
    // the same place.
    system.setPaused(true);

    system.seekBy(3000);
    EXPECT_EQ(system.getTime(), 3000);
    EXPECT_EQ(system.music()->getPosition(), 3000u);
    system.setJumpTime(1234);
    system.jumpToJumpTime();
    EXPECT_EQ(system.getTime(), 1234);
    EXPECT_EQ(system.music()->getPosition(), 1234u);
    // 1234 - 5000 is below zero, so both the clock and the music stop at 0.
    system.seekBy(-5000);
    EXPECT_EQ(system.getTime(), 0);
    EXPECT_EQ(system.music()->getPosition(), 0u);

    // Muting sets the music volume to 0, and a second toggle brings it back to 1.
    system.toggleMute();
    EXPECT_EQ(system.music()->getVolume(), 0.0f);
    system.toggleMute();
    EXPECT_EQ(system.music()->getVolume(), 1.0f);

    system.releaseMusic();
    // Releasing the music also drops the sound singleton.
    EXPECT_EQ(system.music(), nullptr);
    EXPECT_EQ(Sound::instance(), nullptr);
    system.seekBy(100);  // without music only the clock moves
    EXPECT_EQ(system.getTime(), 100);
}
