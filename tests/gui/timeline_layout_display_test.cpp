// The timeline window's axis and rows: 100 ms a pixel with now at the centre, boxes culled when
// they lie wholly off the screen, event ramps, trigger spans and marks, labels that never print
// over each other, and clicks that leave the time keys to the core.
#include <string>
#include <vector>

#include "core/event.h"
#include "core/trigger_list.h"
#include "gui/timeline_window.h"
#include "platform/gl_window.h"
#include "platform/virtual_keys.h"
#include "script/loaded_script.h"
#include "window_fixture.h"

using namespace windowtest;
using democore::SyncRegistry;
using demogui::TimelineBox;
using demogui::TimelineLabel;
using demogui::TimelineLine;
using demogui::TimelineWindow;

namespace {

class TimelineTest : public WindowTest {
protected:
    // The manager's timeline window: (0, 300), the screen's width, 250 high.
    TimelineWindow& window() {
        return *static_cast<TimelineWindow*>(demogui::GUIManager::instance().window(demogui::WindowId::Timeline));
    }
    static void event(const std::string& name, int time, int length) {
        SyncRegistry::instance().registerEvent(name, democore::Event{time, length, name});
    }
    static void triggers(const std::string& name, const std::vector<democore::Trigger>& hits) {
        democore::TriggerList list(name);
        for (const democore::Trigger& hit : hits) list.add(hit);
        SyncRegistry::instance().registerTriggers(name, list);
    }
    static std::vector<int> spans(const std::vector<TimelineBox>& boxes) {
        std::vector<int> result;
        for (const TimelineBox& box : boxes) {
            result.push_back(box.x0);
            result.push_back(box.x1);
        }
        return result;
    }
};

TEST_F(TimelineTest, TimeMapsAtAHundredMillisecondsAPixelAroundTheCentre) {
    struct Case {
        long long t;
        int now, width, x;
    } cases[] = {
        {0, 0, 1280, 640},       {5000, 0, 1280, 690},   {-5000, 0, 1280, 590},
        {99, 0, 1280, 640},      {-99, 0, 1280, 640},  // truncated toward zero either side
        {1000, 2000, 1280, 630}, {64000, 0, 1280, 1280}, {3000000000LL, 0, 1280, 30000640},
        {0, 0, 1921, 960},
    };
    for (const Case& c : cases) EXPECT_EQ(TimelineWindow::timeToX(c.t, c.now, c.width), c.x) << c.t << " at " << c.now;
}

TEST_F(TimelineTest, EntriesOnTheScreenAreBoxedAndLabelledAndThoseWhollyOffItAreLeftOut) {
    demo->addTimelineEntry("velmora", 0, 5000, 0);
    demo->addTimelineEntry("past", -200000, -64100, 0);  // ends just left of x 0
    demo->addTimelineEntry("future", 64100, 90000, 0);   // starts just right of the edge
    demo->addTimelineEntry("long", -500000, 100, 0);     // starts far left, ends on screen
    demo->addTimelineEntry("edge", 64000, 70000, 0);     // starts exactly on the right edge

    const demogui::TimelineLayout rows = window().layout(0);
    // By ascending start.
    EXPECT_EQ(spans(rows.entries), (std::vector<int>{-4360, 641, 640, 690, 1280, 1340}));
    ASSERT_EQ(rows.entries.size(), 3u);
    const TimelineBox& velmora = rows.entries[1];
    EXPECT_EQ(velmora.top, 330);
    EXPECT_EQ(velmora.labels,
              (std::vector<TimelineLabel>{
                  {655, 340, "effect: velmora", 10}, {655, 330 + 10 + 12, "[0, 5000]", 10}, {690, 390, "5000", 40}}));
    EXPECT_TRUE(velmora.marks.empty());

    // Later the same entry has scrolled left by a pixel a tenth of a second.
    EXPECT_EQ(spans(window().layout(3000).entries)[2], 610);
}

TEST_F(TimelineTest, EventsShowTheirProgressRampAndAZeroLengthEventIsAVerticalLine) {
    event("intro", 1000, 2000);
    event("flash", -1000, 0);
    event("gone", -100000, 1000);
    const std::vector<TimelineBox> events = window().layout(0).events;
    ASSERT_EQ(events.size(), 2u);  // name order: flash, intro
    EXPECT_EQ(events[0].x0, 630);
    EXPECT_EQ(events[0].x1, 630);
    EXPECT_EQ(events[0].marks, (std::vector<TimelineLine>{{630, 470, 630, 420}}));
    EXPECT_EQ(events[1].marks, (std::vector<TimelineLine>{{650, 470, 670, 420}}));
    // "event: flash" reaches past x 665: intro's label takes the row's second line.
    EXPECT_EQ(events[1].labels, (std::vector<TimelineLabel>{{665, 430 + kRow, "event: intro", 10}}));
}

TEST_F(TimelineTest, TriggerListsSpanTheirHitsAndAnEmptyListDrawsNothing) {
    triggers("accents", {{2000, 500, 1.0f}, {1000, 300, 1.0f}, {2000, 900, 0.5f}});
    triggers("empty", {});
    triggers("early", {{-3000, 500, 1.0f}, {-1000, 200, 1.0f}});
    const std::vector<TimelineBox> lists = window().layout(0).triggers;
    ASSERT_EQ(lists.size(), 2u);  // name order: accents, early; "empty" has no box

    // From the first hit to the end of the first of the latest hits.
    EXPECT_EQ(lists[0].x0, 650);
    EXPECT_EQ(lists[0].x1, 665);
    EXPECT_EQ(lists[0].top, 470);
    const std::vector<TimelineLine> firstHit = {{650, 520, 650, 470}, {653, 520, 653, 470}, {650, 520, 653, 470}};
    ASSERT_EQ(lists[0].marks.size(), 9u);
    EXPECT_EQ(std::vector<TimelineLine>(lists[0].marks.begin(), lists[0].marks.begin() + 3), firstHit);
    EXPECT_EQ(lists[0].labels[0].text, "triggers: accents");

    // Hits that all lie before time 0 leave the end of the span at 0.
    EXPECT_EQ(lists[1].x0, 610);
    EXPECT_EQ(lists[1].x1, 640);
}

TEST_F(TimelineTest, LabelsNeverPrintOverEachOtherAndARunningEntryKeepsItsLabelInSight) {
    // Three events that begin together, one after the first labels have ended, and one that
    // began long ago.
    for (const char* name : {"a_first", "b_second", "d_third"}) event(name, 1000, 8000);
    event("c_later", 20000, 1000);
    event("f_early", -90000, 100000);
    demo->addTimelineEntry("long", -500000, 20000, 0);
    demo->addTimelineEntry("short", 20000, 20500, 0);
    demo->addTimelineEntry("next", 20600, 30000, 0);
    const demogui::TimelineLayout rows = window().layout(0);

    for (const auto* row : {&rows.entries, &rows.events}) {
        std::vector<TimelineLabel> texts;
        for (const TimelineBox& b : *row) {
            for (const TimelineLabel& label : b.labels) texts.push_back(label);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const TimelineLabel& a = texts[i];
                const TimelineLabel& b = texts[j];
                if (a.y != b.y || a.flags != b.flags || a.text.empty() || b.text.empty()) continue;
                const int aEnd = a.x + demogui::textWidth(a.text), bEnd = b.x + demogui::textWidth(b.text);
                EXPECT_TRUE(aEnd <= b.x || bEnd <= a.x) << a.text << " and " << b.text;
            }
        }
    }
    // Two labels that start together stack in the row's two lines; a third at the same place
    // cuts the first short (here to nothing); the later one finds a line free again.
    ASSERT_EQ(rows.events.size(), 5u);  // name order
    const std::string fullNames[] = {"", "event: b_second", "event: c_later", "event: d_third", "event: f_early"};
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(rows.events[i].labels.front().text, fullNames[i]);
    EXPECT_TRUE(std::string("event: a_first").starts_with(rows.events[0].labels.front().text));

    // Begun left of the strip, still running: the label stands at the strip's left edge, inside
    // the box; the entry's start and end still read in full.
    const TimelineBox& running = rows.entries.front();
    ASSERT_LT(running.x0, 0);
    EXPECT_EQ(running.labels[0].x, 15);
    EXPECT_EQ(running.labels[0].text, "effect: long");
    EXPECT_EQ(running.labels[1].x, 15);
    EXPECT_EQ(running.labels[1].text, "[-500000, 20000]");
    EXPECT_EQ(rows.events.back().labels.front().x, 15);  // f_early, last in name order
}

TEST_F(TimelineTest, EachShownLineOfTextIsABoxLabelledWithItsFirstWordsInTurnsOfTwoRows) {
    auto line = [](std::string words, int start, bool shown = true) {
        democore::TextLine text;
        text.kind = "line";
        text.words = std::move(words);
        text.start = start;
        text.length = 2000;
        text.shown = shown;
        return text;
    };
    democore::LoadedScript& script = democore::LoadedScript::latest();
    const std::vector<democore::TextLine> kept = script.textLines;
    script.textLines = {line("snow is falling", 0), line("on vantrelle", 1000), line("a broken time", 1500, false),
                        line("slow", 4000), line("far later", 900000)};
    const std::vector<TimelineBox> texts = window().layout(0).texts;
    script.textLines = kept;

    // From the fade-in's start to the fade-out's end (2 s shown, then a 2 s fade), at 100 ms a pixel around
    // the centre of a 1280-pixel screen; the hidden line and the one far off are left out.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(spans(texts), (std::vector<int>{640, 680, 680, 720, 650, 690}));  // row by row
    EXPECT_EQ(texts[0].top, texts[1].top);  // the first and third shown lines share a row
    EXPECT_EQ(texts[2].top, texts[0].top + TimelineWindow::kTextRowHeight);
    EXPECT_EQ(texts[2].labels.front().text, "on vantrelle");
    // In one row a label stops where the next box begins.
    const TimelineLabel& first = texts[0].labels.front();
    EXPECT_TRUE(std::string("snow is falling").starts_with(first.text));
    EXPECT_FALSE(first.text.empty());
    EXPECT_LE(first.x + demogui::textWidth(first.text), texts[1].x0);
    EXPECT_EQ(texts[1].labels.front().text, "slow");
}

TEST_F(TimelineTest, AClickOnTheStripLeavesTheTimeKeysToTheCore) {
    demo->addTimelineEntry("velmora", 0, 5000, 0);
    system.setGuiInputHandler([] { return demogui::GUIManager::instance().handleInput(); });
    system.toggleGui();
    ASSERT_TRUE(system.isGuiVisible());
    system.clock().setTime(1200);
    platform::InputState& keys = system.window()->input();
    // A press, a drag and the release on the strip, each in a frame where Right is hit.
    for (const demogui::InputSnapshot& s : {pressAt(660, 350), dragTo(660, 400, 350), releaseAt(400, 350)}) {
        demogui::setInput(s);
        keys.beginMessageStep();
        keys.keyPressed(platform::vk::Right);
        system.handleKeys(*demo);
        keys.keyReleased(platform::vk::Right);
    }
    EXPECT_EQ(system.getTime(), 4200);  // a second a frame
    EXPECT_EQ(demo->entriesByStart().size(), 1u);
}

}  // namespace
