// The demo's timeline without a window: scene registry, binding, fixed steps, progress, draw
// order, the reload keys and the teardown, with scenes that record what they are asked to do.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demo.h"
#include "core/demo_system.h"
#include "platform/gl_window.h"
#include "platform/virtual_keys.h"
#include "support/log_capture.h"

using namespace democore;
namespace vk = platform::vk;

namespace {

using Journal = std::vector<std::string>;

// Lifecycle calls and draws go into the shared journal, while update only counts itself and keeps
// the base-class progress it sees. The journal therefore records order, and the members record
// stepping.
class RecordingScene : public Scene {
public:
    RecordingScene(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    // Logging the deletion lets the teardown test count both scenes that were registered under one
    // name.
    ~RecordingScene() override { journal_.push_back(name_ + " deleted"); }
    void init() override { journal_.push_back(name_ + " init"); }
    void release() override { journal_.push_back(name_ + " release"); }
    void update() override {
        ++updates;
        progresses.push_back(progress);
    }
    void draw() override { journal_.push_back(name_ + " draw"); }

    int updates = 0;
    std::vector<float> progresses;

private:
    std::string name_;
    Journal& journal_;
};

// Names each test's log capture after the running test.
std::string ownLogName() {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log";
}

class TimelineTest : public ::testing::Test {
protected:
    // Every test in this suite steps scenes in fixed 10 ms steps on a freshly initialised system.
    void SetUp() override {
        system.reset();
        system.initialise();
        system.useFixedStep(10);
    }
    void TearDown() override { system.reset(); }

    // A demo whose dialog was cancelled: no window or music, the timeline works all the same.
    std::unique_ptr<Demo> makeDemo() {
        return std::make_unique<Demo>(kDemoProduction, "data/script.txt", [](StartupConfig&) { return false; });
    }
    // The raw pointer stays usable only while the demo that now owns the scene is alive.
    RecordingScene* add(Demo& demo, const std::string& name) {
        auto scene = std::make_unique<RecordingScene>(name, journal);
        RecordingScene* raw = scene.get();
        demo.addScene(name, std::move(scene));
        return raw;
    }
    // The clock is set first because update reads the demo time from it.
    void at(Demo& demo, int t) {
        system.clock().setTime(t);
        demo.update();
    }
    // The journal is emptied first, so the result holds only the lines from this draw.
    Journal draws(Demo& demo) {
        journal.clear();
        demo.draw();
        return journal;
    }
    // All presses and then all releases go into one message step before handleKeys runs once. A
    // key pressed and released here is therefore a tap within a single step.
    void keys(Demo& demo, std::initializer_list<int> pressed, std::initializer_list<int> released = {}) {
        platform::InputState& input = system.window()->input();
        input.beginMessageStep();
        for (int key : pressed) input.keyPressed(key);
        for (int key : released) input.keyReleased(key);
        system.handleKeys(demo);
    }

    LogCapture log{ownLogName()};
    DemoSystem& system = DemoSystem::instance();
    Journal journal;
};

}  // namespace

// The entry covers [10000, 20000). When it first becomes active at 10000, the time carried in is
// capped at 300 ms, and steps are taken while more than one 10 ms step remains: 300 leaves 10
// after 29 steps. Progress is (t - start) / (end - start), so 15000 gives 0.5.
TEST_F(TimelineTest, EnteringAnEntryLateCarriesAtMost300MsAsTwentyNineSteps) {
    auto demo = makeDemo();
    RecordingScene* scene = add(*demo, "probe");
    demo->addTimelineEntry("probe", 10000, 20000, 10000);
    demo->initScenes();
    demo->start();

    at(*demo, 9990);  // not yet active: nothing accumulates
    EXPECT_EQ(scene->updates, 0);
    at(*demo, 10000);
    EXPECT_EQ(scene->updates, 29);
    EXPECT_FLOAT_EQ(scene->progresses.back(), 0.0f);  // exactly at the start
    at(*demo, 10016);                                 // 10 ms left over + 16: two steps, 6 ms carried
    EXPECT_EQ(scene->updates, 31);
    at(*demo, 15000);
    EXPECT_FLOAT_EQ(scene->progresses.back(), 0.5f);
    const int before = scene->updates;
    at(*demo, 20000);  // the end is no longer active
    EXPECT_EQ(scene->updates, before);
    EXPECT_TRUE(draws(*demo).empty());
}

// With a 10 ms step and a 30-step cap, time beyond 300 ms is dropped. In the last case, 1000 is
// capped to 300, which gives 29 steps with 10 left. Moving back to 900 then adds 100, making 110,
// which gives 10 more steps and again leaves 10.
TEST_F(TimelineTest, StepAccumulatorTakesStepsOnlyWhileMoreThanOneStepIsLeft) {
    const struct {
        std::vector<int> times;
        int steps;
        int left;
    } cases[] = {
        {{10}, 0, 10},                                            // exactly one step left is not enough
        {{11}, 1, 1},          {{25}, 2, 5}, {{100000}, 29, 10},  // capped at 300 ms
        {{1000, 900}, 39, 10},                                    // moving back counts as moved time too
    };
    for (const auto& c : cases) {
        StepAccumulator accumulator(10, 30);
        int steps = 0;
        for (int t : c.times) {
            accumulator.advance(t);
            while (accumulator.ready()) {
                accumulator.consume();
                ++steps;
            }
        }
        EXPECT_EQ(steps, c.steps) << c.times.back();
        EXPECT_EQ(accumulator.accumulated(), c.left) << c.times.back();
    }
}

// Lower priority draws first, and equal priorities keep the order in which the entries were added,
// so c (added first) draws before a. At 500, b's second entry, with priority 3, joins between the
// first b and c. entriesByStart keeps the order of addition among equal starts.
TEST_F(TimelineTest, ActiveScenesDrawInPriorityOrderAndTiesKeepScriptOrder) {
    auto demo = makeDemo();
    add(*demo, "a");
    add(*demo, "b");
    add(*demo, "c");
    demo->addTimelineEntry("c", 0, 1000, 5);
    demo->addTimelineEntry("b", 0, 1000, 1);
    demo->addTimelineEntry("a", 0, 1000, 5);
    demo->addTimelineEntry("b", 500, 1000, 3);
    demo->initScenes();
    system.clock().setTime(100);
    EXPECT_EQ(draws(*demo), (Journal{"b draw", "c draw", "a draw"}));
    system.clock().setTime(500);
    EXPECT_EQ(draws(*demo), (Journal{"b draw", "b draw", "c draw", "a draw"}));

    const auto byStart = demo->entriesByStart();
    ASSERT_EQ(byStart.size(), 4u);
    EXPECT_EQ(byStart[0]->sceneName, "c");
    EXPECT_EQ(byStart[3]->start, 500);
}

// The ghost entry is visited on each of about 32 update and draw frames, but its missing scene is
// logged only once.
TEST_F(TimelineTest, EntryWithoutARegisteredSceneStaysInertAndIsLoggedOnce) {
    auto demo = makeDemo();
    RecordingScene* known = add(*demo, "known");
    demo->addTimelineEntry("ghost", 0, 1000, 0);
    demo->addTimelineEntry("known", 0, 1000, 1);
    log.clear();
    demo->initScenes();
    demo->start();
    for (int t = 0; t < 500; t += 16) {
        at(*demo, t);
        demo->draw();
    }
    EXPECT_GT(known->updates, 0);
    const auto messages = log.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "error! Trying to fetch scene ghost but it does not exist"),
              1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "known init"), 1);
}

// Scenes are initialised per registered scene rather than per entry, in name order, so alpha comes
// before zeta even though zeta was added first and has two entries.
TEST_F(TimelineTest, EachSceneIsInitialisedOnceInNameOrderWhateverItsEntries) {
    auto demo = makeDemo();
    add(*demo, "zeta");
    add(*demo, "alpha");
    demo->addTimelineEntry("zeta", 0, 100, 0);
    demo->addTimelineEntry("zeta", 100, 200, 0);
    demo->initScenes();
    EXPECT_EQ(journal, (Journal{"alpha init", "zeta init"}));
}

// The two frame updates move the clock before the pause. While paused, neither the scene's update
// count nor the demo time moves, but draw still runs.
TEST_F(TimelineTest, SpacePausesUpdatesAndClockButDrawingGoesOn) {
    auto demo = makeDemo();
    RecordingScene* scene = add(*demo, "probe");
    demo->addTimelineEntry("probe", 0, 100000, 0);
    demo->initScenes();
    demo->start();
    system.frameUpdate();
    system.frameUpdate();
    demo->update();
    keys(*demo, {vk::Space}, {vk::Space});
    EXPECT_FALSE(demo->isRunning());
    EXPECT_TRUE(system.clock().isPaused());
    const int updates = scene->updates;
    const int time = system.getTime();
    for (int i = 0; i < 5; ++i) {
        system.frameUpdate();
        demo->update();
    }
    EXPECT_EQ(scene->updates, updates);
    EXPECT_EQ(system.getTime(), time);
    EXPECT_EQ(draws(*demo), Journal{"probe draw"});

    keys(*demo, {vk::Space});
    EXPECT_TRUE(demo->isRunning());
    EXPECT_FALSE(system.clock().isPaused());
}

TEST_F(TimelineTest, SpacePressedTwiceBetweenTwoFramesLeavesThePlaybackRunning) {
    auto demo = makeDemo();
    demo->initScenes();
    demo->start();
    keys(*demo, {vk::Space}, {vk::Space});
    ASSERT_FALSE(demo->isRunning());
    platform::InputState& input = system.window()->input();
    input.beginMessageStep();
    // Each press in one message step toggles the pause, so three taps starting from paused end up
    // running.
    for (int i = 0; i < 3; ++i) {
        input.keyPressed(vk::Space);
        input.keyReleased(vk::Space);
    }
    system.handleKeys(*demo);
    EXPECT_TRUE(demo->isRunning());  // three presses: paused, running, paused, running
    EXPECT_FALSE(system.clock().isPaused());
    keys(*demo, {vk::Space, vk::Space}, {vk::Space});  // the second a repeat of the first
    EXPECT_TRUE(demo->isRunning());
}

// While F2 is held, each handleKeys call writes six lifecycle lines, because the key stays down
// until it is released. Holding Ctrl with F2 produces nothing, and after both keys are released
// nothing is written either.
TEST_F(TimelineTest, F2ReleasesEveryScenePerFrameHeldAndCtrlBlocksIt) {
    auto demo = makeDemo();
    add(*demo, "b");
    add(*demo, "a");
    demo->initScenes();
    journal.clear();
    keys(*demo, {vk::F2});
    EXPECT_EQ(journal, (Journal{"a init", "b init", "a release", "b release", "a init", "b init"}));
    journal.clear();
    keys(*demo, {});  // still held: again
    EXPECT_EQ(journal.size(), 6u);
    journal.clear();
    keys(*demo, {vk::LeftControl});  // Ctrl with F2 held: nothing
    EXPECT_TRUE(journal.empty());
    keys(*demo, {}, {vk::LeftControl, vk::F2});
    journal.clear();
    keys(*demo, {});
    EXPECT_TRUE(journal.empty());
}

// Enter logs nothing while held. On release it writes the press time and the elapsed demo time
// (12345 - 12000 = 345) as one line with no stamp.
TEST_F(TimelineTest, EnterMeasuresAStretchOfDemoTimeInOneUnstampedLine) {
    auto demo = makeDemo();
    system.clock().setTime(12000);
    keys(*demo, {vk::Return});
    system.clock().setTime(12345);
    keys(*demo, {});
    EXPECT_EQ(log.text().find("12000 345"), std::string::npos);
    keys(*demo, {}, {vk::Return});
    const std::string text = log.text();
    ASSERT_GE(text.size(), 10u);
    EXPECT_EQ(text.substr(text.size() - 10), "12000 345\n");
    EXPECT_NE(text.find("\n12000 345\n"), std::string::npos);  // no stamp before it
}

// The end time is exclusive: 999 keeps running and 1000 stops.
TEST_F(TimelineTest, KeepRunningEndsAtTheEndTimeOrOnEscape) {
    auto demo = makeDemo();
    EXPECT_FALSE(demo->keepRunning());  // no end time: the first frame is the last
    demo->setEndTime(1000);
    system.clock().setTime(999);
    EXPECT_TRUE(demo->keepRunning());
    system.clock().setTime(1000);
    EXPECT_FALSE(demo->keepRunning());
    system.clock().setTime(0);
    // A tap that went down and up within one message step still ends the run.
    system.window()->input().beginMessageStep();
    system.window()->input().keyPressed(vk::Escape);
    system.window()->input().keyReleased(vk::Escape);
    EXPECT_FALSE(demo->keepRunning());
}

// Both scenes added as "x" are deleted only when the demo goes out of scope. In the log, the
// second identical "added scene" line becomes a repeat count.
TEST_F(TimelineTest, ReplacedSceneLivesUntilTeardownAndEverythingIsLoggedInOrder) {
    {
        auto demo = makeDemo();
        add(*demo, "x");
        add(*demo, "x");
        demo->addTimelineEntry("x", 0, 10, 0);
        journal.clear();
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "x deleted"), 2);
    auto messages = log.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "initializing demo");
    // The script loader's own lines (there is no script here) come in between.
    const auto parsed = std::find(messages.begin(), messages.end(), "Parsing done!");
    ASSERT_NE(parsed, messages.end());
    messages.erase(messages.begin(), std::find(parsed, messages.end(), "added scene \"x\" to the demo"));
    // The second identical line is folded into the count line.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"added scene \"x\" to the demo", "(repeated 1 times)",
                                        "created a timeline entry for scene \"x\" at [0,10]", "demo quitting.."}));
}
