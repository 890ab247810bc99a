// The blocks that time the demo: bpm, trigger and event.
#include <gtest/gtest.h>

#include "script_fixture.h"

using Messages = std::vector<std::string>;
using democore::Trigger;

namespace {
// Flattens a trigger list into (time, length, power) tuples in the list's own order, so a single
// EXPECT_EQ compares every trigger and prints the whole list when one of them differs.
std::vector<std::tuple<int, int, float>> fields(const democore::TriggerList& list) {
    std::vector<std::tuple<int, int, float>> result;
    for (const Trigger& t : list.triggers()) result.emplace_back(t.time, t.length, t.power);
    return result;
}
}  // namespace

// Each block is registered under the name on its header line, and that name is also copied into
// the block. The bpm value keeps its fraction (128.5), while the offset is read as a whole number.
TEST_F(ScriptTest, BeatAndEventBlocksRegisterUnderTheHeaderName) {
    const Messages log = load(
        "bpm Kick\n{\nbpm = 128.5\noffset = 40\n}\n"
        "event Snow\n{\ntime = 12000\nlength = 4000\n}\n");
    EXPECT_EQ(log, Messages{});
    const democore::Beat* beat = sync.getBeat("Kick");
    ASSERT_NE(beat, nullptr);
    EXPECT_EQ(beat->bpm, 128.5f);
    EXPECT_EQ(beat->offset, 40);
    EXPECT_EQ(beat->name, "Kick");
    const democore::Event* event = sync.getEvent("Snow");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->time, 12000);
    EXPECT_EQ(event->length, 4000);
    EXPECT_EQ(event->name, "Snow");
}

TEST_F(ScriptTest, BeatAndEventBadValuesLeaveFieldsAtZeroAndAreStillRegistered) {
    const Messages log = load(
        "bpm b\n{\nbpm = fast\noffset = late\nswing = 1\n}\n"       // 3, 4, 5
        "event e\n{\ntime = now\nlength = long\nlength = 300\n}\n"  // 9, 10
        "event\n{\n}\nbpm\n{\n}\ntrigger\n{\n}\n");                 // 13, 16, 19
    EXPECT_EQ(log, (Messages{error(3, "cannot parse BPM value!"), error(4, "cannot parse BPM offset!"),
                             error(5, "unknown symbol \"swing\""), error(9, "cannot parse event time!"),
                             error(10, "cannot parse event value!"), error(13, "event declaration must have a name"),
                             error(16, "bpm declaration must have a name"),
                             error(19, "trigger declaration must have a name")}));
    ASSERT_NE(sync.getBeat("b"), nullptr);
    EXPECT_EQ(sync.getBeat("b")->bpm, 0.0f);
    EXPECT_EQ(sync.getBeat("b")->offset, 0);
    ASSERT_EQ(sync.allEvents().size(), 1u);
    EXPECT_EQ(sync.allEvents()[0].time, 0);
    EXPECT_EQ(sync.allEvents()[0].length, 300);
}

// A field that cannot be read takes the same field from the previous line. An unreadable power
// instead falls back to 1, not to the previous line's 2. Power is read only when a line has
// exactly three tokens.
TEST_F(ScriptTest, TriggerLinesPowerOnlyFromThreeTokensAndBadFieldsRepeatThePreviousLine) {
    const Messages log = load(
        "trigger hits\n{\n"
        "1000 250\n"        // 3: power 1
        "3000 250 0.5 7\n"  // 4: four tokens, power 1
        "2000 100 0.25\n"   // 5
        "x 50\n"            // 6: time repeats 2000
        "4000 y 2\n"        // 7: length repeats 50
        "5000 10 loud\n"    // 8
        "6000\n"            // 9: length missing, repeats 10
        "}\n");
    EXPECT_EQ(log, (Messages{error(6, "cannot parse trigger time!"), error(7, "cannot parse trigger length!"),
                             error(8, "cannot parse trigger power"), error(9, "cannot parse trigger length!")}));
    const democore::TriggerList* list = sync.getTriggers("hits");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name(), "hits");
    EXPECT_EQ(fields(*list), (std::vector<std::tuple<int, int, float>>{{1000, 250, 1.0f},
                                                                       {2000, 100, 0.25f},
                                                                       {2000, 50, 1.0f},
                                                                       {3000, 250, 1.0f},
                                                                       {4000, 50, 2.0f},
                                                                       {5000, 10, 1.0f},
                                                                       {6000, 10, 1.0f}}));
}

// A second block with the same name replaces the first one instead of adding a second entry, so
// the later time 2 is what remains.
TEST_F(ScriptTest, ReRegisteringByNameReplacesTheEarlierBlock) {
    const Messages log = load("event e\n{\ntime = 1\n}\nevent e\n{\ntime = 2\n}\n");
    EXPECT_EQ(log, Messages{});
    ASSERT_EQ(sync.allEvents().size(), 1u);
    EXPECT_EQ(sync.getEvent("e")->time, 2);
}
