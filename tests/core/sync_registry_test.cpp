/*
 * Checks the sync primitives against the demo clock: events with a start and a length that report
 * progress, trigger lists whose overlapping hits add up, beats counted from a tempo, and the
 * process-wide registry that stores them by name. The plain queries (progress, power, hasStarted)
 * read the time set through setDemoTime, while the ...At variants take the time as an argument.
 * SyncRegistry and DemoSystem are singletons, so each test clears both before and after it runs;
 * otherwise records and clock state would leak from one test into the next.
 */
#include "core/sync_registry.h"

#include <gtest/gtest.h>

#include "core/demo_system.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using namespace democore;

namespace {

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        enterScratchFolder();
        // clearAll also forgets the names already reported as missing, so each test's first miss
        // is logged again.
        SyncRegistry::instance().clearAll();
        DemoSystem::instance().reset();
    }
    // Clearing again on the way out keeps registered records from reaching later suites that use
    // the same registry.
    void TearDown() override {
        SyncRegistry::instance().clearAll();
        DemoSystem::instance().reset();
    }
    static void setDemoTime(int ms) { DemoSystem::instance().clock().setTime(ms); }
};

}  // namespace

TEST_F(SyncTest, EventProgressAndStartEndAroundItsWindow) {
    const Event event{1000, 500, "flash"};
    struct Case {
        int t;
        float progress;
        bool started;
        bool ended;
    };
    // For the event {1000, 500}, progress is the elapsed share of the 500 ms window, held at 0
    // before it and at 1 after it. At 1250 that gives 250/500 = 0.5, and at 1499 it gives 0.998.
    // The start counts as started, and time + length (1500) already counts as ended.
    const Case cases[] = {
        {999, 0.0f, false, false},   {1000, 0.0f, true, false}, {1250, 0.5f, true, false},
        {1499, 0.998f, true, false}, {1500, 1.0f, true, true},  {90000, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        setDemoTime(c.t);  // the plain queries read the demo clock
        EXPECT_NEAR(event.progress(), c.progress, 1e-6);
        EXPECT_EQ(event.hasStarted(), c.started);
        EXPECT_EQ(event.hasEnded(), c.ended);
    }
}

// With no length there is no window to divide, so progress steps straight from 0 to 1 at the
// event's time.
TEST_F(SyncTest, ZeroLengthEventJumpsFromZeroToOneAtItsTime) {
    const Event event{2000, 0, "cut"};
    EXPECT_EQ(event.progressAt(1999), 0.0f);
    EXPECT_EQ(event.progressAt(2000), 1.0f);
}

// Each hit's envelope falls from 1 to 0 over its length, and power weights that envelope by the
// hit's power. At 1100 the new hit {1100, 200, 0.5} gives 0.5 * 1, and the older hit {1000, 200,
// 1.0}, halfway through, gives 1 * 0.5. At 1250 only the newer hit is still live, at 150/200,
// which leaves 0.25.
TEST_F(SyncTest, OverlappingTriggersAddUpAndInactiveOnesGiveNothing) {
    TriggerList list("hits");
    list.add({1100, 200, 0.5f});
    list.add({1000, 200, 1.0f});
    setDemoTime(1100);
    EXPECT_FLOAT_EQ(list.power(), 1.0f);        // 0.5 * 1 + 1 * 0.5
    EXPECT_FLOAT_EQ(list.envelopeSum(), 1.5f);  // 1 + 0.5
    EXPECT_FLOAT_EQ(list.powerAt(999), 0.0f);
    EXPECT_FLOAT_EQ(list.powerAt(1300), 0.0f);  // each hit ends at time + length
    EXPECT_FLOAT_EQ(list.envelopeSumAt(1250), 0.25f);
    // Unlike a zero-length event, a zero-length trigger contributes nothing even at its exact
    // time.
    TriggerList silent;
    silent.add({500, 0, 1.0f});
    EXPECT_FLOAT_EQ(silent.envelopeSumAt(500), 0.0f);
}

// Hits added out of order are inserted by time, and a duplicate time keeps both hits.
TEST_F(SyncTest, TriggerListStaysSortedByTimeAsHitsArrive) {
    TriggerList list;
    for (int time : {300, 100, 200, 100, 0}) list.add({time, 10, static_cast<float>(time)});
    std::vector<int> times;
    for (const Trigger& t : list.triggers()) times.push_back(t.time);
    EXPECT_EQ(times, (std::vector<int>{0, 100, 100, 200, 300}));
}

// At 120 bpm a beat lasts 500 ms, so the count is t / 500 (999 gives 1, 1000 gives 2). Power is 1
// minus the share of the current beat already gone: 600 is 100 ms in, giving 0.8. newBeat is
// raised only when the count passes the highest count seen so far, so 1600 (beat 3 again after
// going back to 600) does not raise it, but 2000 (beat 4) does.
TEST_F(SyncTest, BeatCountsPowerAndRaisesNewBeatOnlyPastTheHighestBeat) {
    SyncRegistry& registry = SyncRegistry::instance();
    Beat beat;
    beat.bpm = 120;
    beat.lastBeat = 99;  // registration starts the beat over
    registry.registerBeat("kick", beat);
    // This reads the registry's stored beat, which updateBeats changes, rather than the local
    // copy.
    const Beat& kick = *registry.getBeat("kick");

    struct Step {
        int t;
        int beat;
        float power;
        bool newBeat;
    };
    const Step steps[] = {
        {0, 0, 1.0f, false},    {999, 1, 0.002f, true},  // beat 1 starts at 500
        {1000, 2, 1.0f, true},  {1250, 2, 0.5f, false}, {1499, 2, 0.002f, false},
        {1500, 3, 1.0f, true},  {600, 1, 0.8f, false},  // back in time: no new beat
        {1600, 3, 0.8f, false}, {2000, 4, 1.0f, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        setDemoTime(s.t);
        registry.updateBeats();
        EXPECT_EQ(kick.beat, s.beat);
        EXPECT_NEAR(kick.power, s.power, 1e-5);
        EXPECT_EQ(kick.newBeat, s.newBeat);
        // Clearing after each step means the next step's flag reflects only that step's update.
        registry.clearBeatFlags();
        EXPECT_FALSE(kick.newBeat);
    }
}

// A tempo near the float maximum makes the beat period tiny, so the raw count at 100000 ms lies
// far beyond int range. The test asks only for a positive count and a raised new-beat flag.
TEST_F(SyncTest, AbsurdTempoDoesNotOverflowTheBeatCount) {
    Beat beat;
    beat.bpm = 3e38f;
    beat.updateAt(100000);
    EXPECT_GT(beat.beat, 0);
    EXPECT_TRUE(beat.newBeat);
}

// Misses are remembered per kind and per name: each name logs once, and the event and trigger
// lookups log separately.
TEST_F(SyncTest, UnknownNamesAreLoggedOncePerNameUntilClearAll) {
    SyncRegistry& registry = SyncRegistry::instance();
    LogCapture log;
    EXPECT_EQ(registry.getEvent("nothing"), nullptr);
    EXPECT_EQ(registry.getEvent("nothing"), nullptr);
    EXPECT_EQ(registry.getTriggers("none"), nullptr);
    EXPECT_EQ(registry.getTriggers("none"), nullptr);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Cannot find event nothing!", "Cannot find triggers none!"}));
    EXPECT_TRUE(registry.allEvents().empty());  // a remembered miss is no record

    registry.clearAll();
    log.clear();
    EXPECT_EQ(registry.getEvent("nothing"), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Cannot find event nothing!"});
}

// A second registration under "b" replaces the first, and the lists come back sorted by name. So
// events[0] is "a", and events[1] holds the replacement's time of 3.
TEST_F(SyncTest, RegisteringReplacesByNameAndListsComeInNameOrder) {
    SyncRegistry& registry = SyncRegistry::instance();
    registry.registerEvent("b", Event{1, 1, "b"});
    registry.registerEvent("a", Event{2, 2, "a"});
    registry.registerEvent("b", Event{3, 3, "b"});
    const auto events = registry.allEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "a");
    EXPECT_EQ(events[1].time, 3);
    EXPECT_EQ(registry.getEvent("b")->time, 3);

    registry.registerTriggers("z", TriggerList("z"));
    registry.registerTriggers("y", TriggerList("y"));
    const auto lists = registry.allTriggerLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].name(), "y");

    registry.clearAll();
    EXPECT_TRUE(registry.allTriggerLists().empty());
    EXPECT_EQ(registry.getBeat("kick"), nullptr);
}
