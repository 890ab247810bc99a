// Recorded input: the line format both ways, the replay's timing (file order, frames recorded
// while time stood still), bad lines and files, and the recording the message step writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/demo_system.h"
#include "core/input_line.h"
#include "core/input_recorder.h"
#include "core/input_replay.h"
#include "platform/gl_window.h"
#include "platform/input_state.h"
#include "platform/virtual_keys.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"

using democore::InputReplay;
using democore::RecordedInput;
using platform::InputEvent;
using Kind = platform::InputEvent::Kind;
namespace vk = platform::vk;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each event kind is written to its line form "time frame kind details" and parsed back to the
// same time, frame and event. Named keys use their names and others their number, and the left and
// right buttons are 1 and 3.
TEST(InputLine, EveryEventIsWrittenAndReadBack) {
    const struct {
        RecordedInput input;
        const char* line;
    } cases[] = {
        {{12340, 731, InputEvent::key(Kind::KeyDown, vk::Tab)}, "12340 731 key down Tab"},
        {{12340, 731, InputEvent::key(Kind::KeyUp, vk::letter('J'))}, "12340 731 key up J"},
        {{5, 1, InputEvent::key(Kind::KeyRepeat, vk::Delete)}, "5 1 key repeat Delete"},
        {{0, 2, InputEvent::key(Kind::KeyDown, vk::digit(7))}, "0 2 key down 7"},
        {{0, 2, InputEvent::key(Kind::KeyDown, vk::function(12))}, "0 2 key down F12"},
        {{0, 2, InputEvent::key(Kind::KeyDown, vk::LeftControl)}, "0 2 key down LeftControl"},
        {{0, 2, InputEvent::key(Kind::KeyDown, 44)}, "0 2 key down 44"},  // a code without a name
        {{12340, 731, InputEvent::move(700, 400)}, "12340 731 move 700 400"},
        {{12360, 733, InputEvent::button(true, platform::kLeftButton)}, "12360 733 button down 1"},
        {{12360, 733, InputEvent::button(false, platform::kRightButton)}, "12360 733 button up 3"},
        {{12400, 737, InputEvent::wheel(-1)}, "12400 737 wheel -1"},
        {{-20, 0, InputEvent::move(-3, 2.5f)}, "-20 0 move -3 2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(democore::formatInputLine(c.input), c.line);
        std::string why;
        // parsed is empty on failure, and why then says what was wrong.
        const auto parsed = democore::parseInputLine(c.line, why);
        ASSERT_TRUE(parsed) << c.line << ": " << why;
        EXPECT_EQ(parsed->timeMs, c.input.timeMs) << c.line;
        EXPECT_EQ(parsed->frame, c.input.frame) << c.line;
        EXPECT_EQ(parsed->event, c.input.event) << c.line;
    }
}

TEST(InputLine, HandWrittenLinesNeedNoFrameAndNameKeysInAnyCase) {
    std::string why;
    // The frame is optional, and spaces around and between fields are ignored; with no frame,
    // frame reads as empty.
    const auto line = democore::parseInputLine("  120   key down pagedown ", why);
    ASSERT_TRUE(line) << why;
    EXPECT_EQ(line->timeMs, 120);
    EXPECT_FALSE(line->frame);
    EXPECT_EQ(line->event, InputEvent::key(Kind::KeyDown, vk::PageDown));
    // Key names match in any case, and shift and ctrl stand for the left keys; a letter gives its
    // capital's code, so q is 'Q'.
    EXPECT_EQ(democore::parseInputLine("0 key down shift", why)->event.code, vk::LeftShift);
    EXPECT_EQ(democore::parseInputLine("0 key up ctrl", why)->event.code, vk::LeftControl);
    EXPECT_EQ(democore::parseInputLine("0 key down q", why)->event.code, 'Q');
    EXPECT_EQ(democore::parseInputLine("0 key down f2", why)->event.code, vk::function(2));

    // Blank and comment lines give no event and leave why empty, which tells a skipped line from a
    // bad one.
    for (const char* skipped : {"", "   ", "# a comment", "  # indented comment"}) {
        EXPECT_FALSE(democore::parseInputLine(skipped, why)) << skipped;
        EXPECT_TRUE(why.empty()) << skipped;
    }
}

TEST(InputLine, MalformedLinesSayWhy) {
    // The bad lines cover a missing time or event, unknown kinds, directions and key names, and
    // key numbers outside 0 to 255. They also cover moves that are not two finite numbers, button
    // 2, wheel counts that are not integers or are too large, trailing words, and a time too large
    // to hold.
    for (const char* bad : {"key down Tab", "12x key down Tab", "100", "100 7", "100 jump", "100 key down",
                            "100 key sideways Tab", "100 key down NoSuchKey", "100 key down 256", "100 key down -5",
                            "100 move 5", "100 move five 6", "100 move nan 6", "100 move 1e30 6",
                            "100 button down 2", "100 button press 1", "100 button down", "100 wheel",
                            "100 wheel 1.5", "100 wheel 99999", "100 key down Tab extra",
                            "99999999999 key down Tab"}) {
        std::string why;
        EXPECT_FALSE(democore::parseInputLine(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

// Replays events given as "time frame what" lines; the recorded codes are the keys' numbers.
std::vector<int> dueCodes(InputReplay& replay, int timeMs) {
    std::vector<int> codes;
    // due returns the events whose turn has come by this time and takes them out of the replay, so
    // a later call gives only what is left.
    for (const InputEvent& event : replay.due(timeMs)) codes.push_back(event.code);
    return codes;
}

TEST(InputReplay, EventsComeAtTheFirstFrameThatReachesTheirTimeInFileOrder) {
    InputReplay replay;
    replay.read(
        "# hand written\n"
        "100 key down A\n"
        "100 key up A\n"
        "250 key down B\n"
        "200 key down C\n"  // out of time order: taken after B, in file order
        "900 key down D\n",
        "test");
    ASSERT_EQ(replay.size(), 5u);
    EXPECT_EQ(dueCodes(replay, 50), std::vector<int>{});
    EXPECT_EQ(dueCodes(replay, 100), (std::vector<int>{'A', 'A'}));
    // At 240 ms, B's 250 is not reached, and C, listed after B, waits too.
    EXPECT_EQ(dueCodes(replay, 240), std::vector<int>{});
    // C's 200 was passed earlier, but C waits behind B in file order, so both come out at 260.
    EXPECT_EQ(dueCodes(replay, 260), (std::vector<int>{'B', 'C'}));
    EXPECT_EQ(dueCodes(replay, 5000), std::vector<int>{'D'});
    EXPECT_EQ(replay.remaining(), 0u);
    EXPECT_EQ(dueCodes(replay, 6000), std::vector<int>{});
}

TEST(InputReplay, FramesRecordedWhileTimeStoodStillStayApart) {
    InputReplay replay;
    replay.read(
        "100 10 key down A\n"
        "100 10 key down B\n"
        "120 11 key down C\n"  // time moved on: may join a late frame
        "120 12 key down D\n"  // paused: every recorded frame gets a frame of its own
        "120 13 key down E\n"
        "80 14 key down F\n",  // moved back: also a frame of its own
        "test");
    // A and B share frame 10, and C's frame 11 has a later time, so it may join them. D and E keep
    // 120 with new frames, and F goes back to 80, so each of these comes out alone on the next
    // call.
    EXPECT_EQ(dueCodes(replay, 130), (std::vector<int>{'A', 'B', 'C'}));
    EXPECT_EQ(dueCodes(replay, 130), std::vector<int>{'D'});
    EXPECT_EQ(dueCodes(replay, 130), std::vector<int>{'E'});
    EXPECT_EQ(dueCodes(replay, 130), std::vector<int>{'F'});
}

TEST(InputReplay, BadLinesAreLoggedWithTheirNumbersAndTheRestReplays) {
    LogCapture log;
    InputReplay replay;
    // Line numbers count every line from 1, including the blank third line, which is skipped
    // without a message.
    replay.read("10 key down A\n10 key dwn A\n\n20 wheel x\n30 key up A\n", "session.txt");
    EXPECT_EQ(replay.size(), 2u);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "input file session.txt line 2: a key goes down, up or repeat, not \"dwn\", line skipped",
                  "input file session.txt line 4: a wheel turn is \"wheel NOTCHES\", line skipped"}));
}

TEST(InputReplay, AMissingOrUnreadableFileIsRefusedWithTheReason) {
    std::filesystem::create_directories("a folder");
    // Both a missing file and a folder fail to load, each with a reason.
    for (const char* path : {"no such file.txt", "a folder"}) {
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.load(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    // The unnamed stream writes and closes at the end of this statement, before load opens the
    // file.
    std::ofstream("session.txt") << "5 key down A\n";
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.load("session.txt", error)) << error;
    EXPECT_EQ(replay.size(), 1u);
}

// A damaged file may hold a line of a megabyte: its message quotes a bounded piece of it.
TEST(InputReplay, AMegabyteBadLineAddsOnlyABoundedPieceToTheLog) {
    ScratchFolder folder;
    const std::string huge(1 << 20, 'x');
    // A quoted piece keeps its first 120 bytes, then a marker and the count of the rest: 1048576 -
    // 120 = 1048456.
    const std::string bounded = std::string(120, 'x') + "\xe2\x80\xa6 (1048456 more bytes)";
    // The second, third and fourth lines carry the megabyte as the event kind, the key direction
    // and the key name; only the first and fifth lines replay.
    ScratchFolder::writeFile("session.input", "10 1 key down A\n20 2 " + huge + "\n30 3 key " + huge +
                                                  " A\n40 4 key down " + huge + "\n50 5 key up A\n");
    LogCapture log;
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.load("session.input", error)) << error;
    EXPECT_EQ(replay.size(), 2u);
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "input file session.input line 2: no event is called \"" + bounded + "\", line skipped",
                  "input file session.input line 3: a key goes down, up or repeat, not \"" + bounded +
                      "\", line skipped",
                  "input file session.input line 4: no key is called \"" + bounded + "\", line skipped",
                  "replaying 2 input events from session.input"}));
    // Three megabyte lines produced a log of under 1000 bytes in all.
    EXPECT_LT(log.text().size(), 1000u);
}

// The message step of the system object: replayed events arrive by the window's own input,
// beside real ones, and everything taken goes into the recording with time and frame.
class RecordingTest : public ::testing::Test {
protected:
    // A fixed 10 ms step makes frame n run at (n - 1) * 10 ms.
    void SetUp() override {
        system.reset();
        system.initialise();
        system.useFixedStep(10);
    }
    void TearDown() override {
        // Flushing before the reset puts what was recorded into the file.
        democore::flushInputRecording();
        system.reset();
    }
    void frame() {
        // frameUpdate moves the clock and the frame first, so the message step that follows
        // delivers the replayed events due by the new time.
        system.frameUpdate();
        (void)system.processMessages();
    }
    democore::DemoSystem& system = democore::DemoSystem::instance();
};

TEST_F(RecordingTest, ReplayedEventsReachTheWindowsInputAndAreRecordedWithTimeAndFrame) {
    auto replay = std::make_unique<InputReplay>();
    // The release and the key up at 41 ms are due only at the 50 ms frame, and are recorded with
    // 50, the time of the frame that took them.
    replay->read("20 key down Tab\n20 move 5 6\n40 button down 1\n41 button up 1\n41 key up Tab\n", "test");
    system.replayInput(std::move(replay));
    std::string error;
    ASSERT_TRUE(democore::InputRecorder::instance().start("recorded.txt", error)) << error;

    frame();  // frame 1 at 0 ms
    frame();  // 10 ms
    EXPECT_FALSE(system.keyHit(vk::Tab));
    frame();  // 20 ms
    EXPECT_TRUE(system.keyHit(vk::Tab));
    EXPECT_TRUE(system.keyDown(vk::Tab));
    EXPECT_EQ(system.window()->getMouseX(), 5.0f);
    frame();  // 30 ms
    // Tab is a hit only in the step it went down in; after that it is still down but no longer
    // hit.
    EXPECT_FALSE(system.keyHit(vk::Tab));
    EXPECT_TRUE(system.keyDown(vk::Tab));
    frame();  // 40 ms
    EXPECT_TRUE(system.window()->input().wasLeftHit());
    frame();  // 50 ms: the release and the key up
    EXPECT_FALSE(system.window()->isLeftDown());
    EXPECT_FALSE(system.keyDown(vk::Tab));
    EXPECT_EQ(system.inputReplay()->remaining(), 0u);

    democore::flushInputRecording();
    // Recorded lines follow a header and give the demo time and frame in which each event was
    // taken: 20 ms is frame 3.
    EXPECT_EQ(readFile("recorded.txt"),
              "# input recording: demo time (ms), frame, event\n"
              "20 3 key down Tab\n"
              "20 3 move 5 6\n"
              "40 5 button down 1\n"
              "50 6 button up 1\n"
              "50 6 key up Tab\n");
}

TEST_F(RecordingTest, ARecordingReplayedGivesTheSameRecordingAgain) {
    std::string error;
    ASSERT_TRUE(democore::InputRecorder::instance().start("first.txt", error)) << error;
    platform::InputState& input = system.window()->input();
    // Events are fed into the input after processMessages, as the window would deliver them, and
    // then recorded by hand with this frame's time and number.
    const auto realFrame = [&](const std::function<void()>& events) {
        system.frameUpdate();
        (void)system.processMessages();
        events();  // as if the window had delivered them in this message step
        democore::InputRecorder::instance().record(system.getTime(), system.frameNumber(), input.stepEvents());
    };
    realFrame([&] { input.mouseMoved(100, 200); });
    realFrame([&] {
        input.leftButton(true);
        input.keyPressed(vk::LeftShift);
        input.keyPressed(vk::letter('X'));
    });
    realFrame([] {});
    realFrame([&] {
        // A second press of X while it is held must come out as a key repeat, which is checked
        // below.
        input.keyPressed(vk::letter('X'));  // auto-repeat
        input.leftButton(false);
        input.keyReleased(vk::letter('X'));
        input.keyReleased(vk::LeftShift);
        input.wheelTurned(-2);
    });
    democore::flushInputRecording();
    const std::string first = readFile("first.txt");

    // SetUp resets the system, so the replay runs from time 0 and frame 1 again; six frames reach
    // 50 ms, past the last recorded frame at 30 ms.
    SetUp();
    auto replay = std::make_unique<InputReplay>();
    ASSERT_TRUE(replay->load("first.txt", error)) << error;
    system.replayInput(std::move(replay));
    ASSERT_TRUE(democore::InputRecorder::instance().start("second.txt", error)) << error;
    for (int i = 0; i < 6; ++i) frame();
    democore::flushInputRecording();
    EXPECT_EQ(readFile("second.txt"), first);
    EXPECT_NE(first.find("key repeat X"), std::string::npos) << first;
}

TEST(InputRecorder, AnUnwritablePathIsRefusedWithTheReason) {
    std::string error;
    // A path in a missing folder cannot be opened: start fails with a reason and leaves the
    // recorder not recording.
    EXPECT_FALSE(democore::InputRecorder::instance().start("no such folder/recorded.txt", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(democore::InputRecorder::instance().isRecording());
}

}  // namespace
