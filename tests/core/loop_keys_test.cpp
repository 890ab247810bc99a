// The loop region through the system object, without a window: I, O and L in stepped frames,
// the keys it leaves alone, input replayed and recorded across the jumps back, and the music
// going round on SDL's dummy driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/demo_context.h"
#include "core/demo_system.h"
#include "core/input_recorder.h"
#include "core/input_replay.h"
#include "core/sound.h"
#include "platform/gl_window.h"
#include "platform/input_state.h"
#include "platform/virtual_keys.h"
#include "support/scratch_folder.h"
#include "support/test_songs.h"

using namespace democore;
namespace vk = platform::vk;

namespace {

constexpr int kI = vk::letter('I');
constexpr int kO = vk::letter('O');
constexpr int kL = vk::letter('L');

class Production : public DemoContext {
public:
    explicit Production(int type) : DemoContext(type) {}
    void handleKeys() override {}
    bool isReady() override { return true; }
    bool keepRunning() override { return true; }
    void initScenes() override {}
    void start() override {}
    void stop() override {}
    void update() override {}
    void draw() override {}
};

class LoopKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        system.reset();
        system.initialise();
        system.useFixedStep(10);
        system.startMusic();
        frame();  // the first frame shows the start; every later one is a step on
    }
    void TearDown() override {
        flushInputRecording();
        system.reset();
    }
    // One stepped frame: the clock moves, the replay's events and these keys arrive (each
    // pressed and let go), and the developer keys act. The demo time the frame shows.
    int frame(std::initializer_list<int> keys = {}, int productionType = kDemoProduction) {
        system.frameUpdate();
        (void)system.processMessages();
        platform::InputState& input = system.window()->input();
        for (int key : keys) input.keyPressed(key);
        for (int key : keys) input.keyReleased(key);
        Production production(productionType);
        system.handleKeys(production);
        return system.getTime();
    }
    // Frames until the demo time reaches t (the frame that shows t is the last).
    void runTo(int t) {
        while (system.getTime() < t) frame();
    }
    // The lowest and highest time of the next n frames.
    std::pair<int, int> spanOfFrames(int n) {
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < n; ++i) {
            const int t = frame();
            low = std::min(low, t);
            high = std::max(high, t);
        }
        return {low, high};
    }

    DemoSystem& system = DemoSystem::instance();
};

}  // namespace

TEST_F(LoopKeysTest, IAndOLoopTheClockAndLRunsOnKeepingTheMarks) {
    system.seekTo(9990);
    EXPECT_EQ(frame({kI}), 10000);
    runTo(11990);
    EXPECT_EQ(frame({kO}), 12000);
    EXPECT_EQ(frame(), 10010);  // straight back, the end itself not shown again
    EXPECT_EQ(spanOfFrames(1000), (std::pair<int, int>{10000, 11990}));
    // The time input goes by never stood still: ten milliseconds a frame, laps and all.
    const int before = system.inputTime();
    frame();
    EXPECT_EQ(system.inputTime(), before + 10);

    frame({kL});
    EXPECT_EQ(system.loopSpan(), std::nullopt);
    runTo(12500);  // runs on past the end
    EXPECT_EQ(system.loopRegion().start(), 10000);
    EXPECT_EQ(system.loopRegion().end(), 12000);

    // On again past the end: it plays on until time comes back into the region.
    frame({kL});
    EXPECT_EQ(system.loopSpan(), (TimeSpan{10000, 12000}));
    EXPECT_GT(spanOfFrames(50).second, 12500);
    system.seekTo(11500);
    EXPECT_EQ(spanOfFrames(400), (std::pair<int, int>{10000, 11990}));
}

TEST_F(LoopKeysTest, KeysThatDoNotMakeALoopLeaveTheClockRunning) {
    struct Case {
        const char* what;
        std::vector<int> startKeys, endKeys;
        int productionType;
        bool allowed;
    } cases[] = {
        {"O before I: the start is after the end", {kO}, {kI}, kDemoProduction, true},
        {"with Ctrl held", {vk::LeftControl, kI}, {vk::LeftControl, kO}, kDemoProduction, true},
        {"the poem disk plays songs with letters", {kI}, {kO}, kPoemDiskProduction, true},
        {"an export or a check", {kI}, {kO}, kDemoProduction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        system.setLoopAllowed(c.allowed);
        system.seekTo(10000);
        platform::InputState& input = system.window()->input();
        const auto press = [&](const std::vector<int>& keys) {
            system.frameUpdate();
            (void)system.processMessages();
            for (int key : keys) input.keyPressed(key);
            Production production(c.productionType);
            system.handleKeys(production);
            for (int key : keys) input.keyReleased(key);
        };
        press(c.startKeys);
        runTo(12000);
        press(c.endKeys);
        EXPECT_EQ(system.loopSpan(), std::nullopt);
        runTo(12500);
        EXPECT_GE(system.getTime(), 12500);
    }
}

TEST_F(LoopKeysTest, ARecordingTakenWhileLoopingReplaysItsLaterKeysAtTheirFrames) {
    ScratchFolder folder;
    auto replay = std::make_unique<InputReplay>();
    // L two laps after O: only the time that keeps moving ever reaches 16000.
    replay->read("10000 key down I\n10000 key up I\n12000 key down O\n12000 key up O\n"
                 "16000 key down L\n16000 key up L\n",
                 "hand-written");
    system.replayInput(std::move(replay));
    std::string error;
    ASSERT_TRUE(InputRecorder::instance().start("recorded.txt", error)) << error;

    std::vector<int> times;
    while (system.inputReplay()->remaining() > 0 && times.size() < 5000) times.push_back(frame());
    const auto oFrame = std::find(times.begin(), times.end(), 12000);
    ASSERT_NE(oFrame, times.end());
    // 400 frames of laps, then L: the frame it arrived in was the first of a new lap.
    EXPECT_EQ(times.end() - oFrame, 401);
    EXPECT_EQ(times.back(), 10000);
    EXPECT_EQ(*std::max_element(oFrame + 1, times.end()), 11990);
    runTo(12100);
    flushInputRecording();

    // The recording holds the time that kept moving, and replayed it gives the same frames.
    std::ifstream in("recorded.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\n16000 "), std::string::npos) << text.str();
    SetUp();
    auto again = std::make_unique<InputReplay>();
    again->read(text.str(), "recorded.txt");
    system.replayInput(std::move(again));
    std::vector<int> replayed;
    while (replayed.size() < times.size()) replayed.push_back(frame());
    EXPECT_EQ(replayed, times);
}

TEST_F(LoopKeysTest, TheMusicGoesRoundInTheRegionWhileTheSteppedClockDoes) {
    ScratchFolder folder;
    testsongs::useAudioDriver("dummy");
    testsongs::writeSong("song.wav", {testsongs::kWav16, 44100, 2, 20.0});
    ASSERT_TRUE(system.loadMusic("song.wav"));
    system.startMusic();
    frame();
    ASSERT_NE(system.music(), nullptr);
    system.seekTo(4000);
    frame({kI});  // at 4010
    runTo(4490);
    frame({kO});  // at 4500
    SoundStream& music = *system.music();
    // The stepped clock runs apart from the music; the music is brought to the region and
    // stays in it, going round, for as long as it is watched.
    unsigned previous = 0;
    bool wentRound = false;
    for (int i = 0; i < 150; ++i) {
        const unsigned at = music.getPosition();
        ASSERT_GE(at, 4010u);
        ASSERT_LE(at, 4500u);
        wentRound = wentRound || at < previous;
        previous = at;
        testsongs::sleepMs(10);
        frame();
    }
    EXPECT_TRUE(wentRound || testsongs::waitFor([&] { return music.getPosition() < previous; }));

    frame({kL});
    EXPECT_TRUE(testsongs::waitFor([&] { return music.getPosition() > 4500; }));
}
