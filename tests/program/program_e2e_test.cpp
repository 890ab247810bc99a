// The programs end to end: started with their command-line options in a folder of their own
// under Xvfb, checked through exit code, log.txt and captured frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/test_songs.h"
#include "support/program_run.h"
#include "support/png_reader.h"

using namespace e2e;
using Rgb = std::array<unsigned char, 3>;

namespace {

// A small window without multisampling keeps the runs quick.
std::vector<std::string> windowed(std::vector<std::string> more = {}) {
    std::vector<std::string> args{
        "-C", std::filesystem::current_path().string(), "--windowed", "--size", "320x240", "--samples", "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> between(const std::vector<std::string>& messages, const std::string& from) {
    const auto start = std::find(messages.begin(), messages.end(), from);
    return start == messages.end() ? std::vector<std::string>{} : std::vector<std::string>(start, messages.end());
}

Rgb centre(const std::string& png) {
    const DecodedPng picture = readPng(png);
    if (!picture.ok()) return {1, 2, 3};
    return picture.at(picture.width / 2, picture.height / 2);
}

}  // namespace

TEST(CommandLineE2E, HelpVersionAndBadArguments) {
    EXPECT_EQ(run(realProgram(), {"--help"}), 0);
    EXPECT_EQ(run(realProgram(), {"--version"}), 0);
    EXPECT_EQ(run(realProgram(), {"--frames", "zero"}), 2);
    const std::string usage = readFile("stderr.txt");
    EXPECT_NE(usage.find("--frames"), std::string::npos);
    EXPECT_NE(usage.find("usage: vantrelle"), std::string::npos);
    EXPECT_EQ(run(realProgram(), {"-C", "no/such/folder"}), 2);
    EXPECT_NE(readFile("stderr.txt").find("no/such/folder"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("log.txt") && logContains("initializing demo"));
}

TEST(RunE2E, ScriptWithoutEndTimeRunsExactlyOneFrame) {
    writeScript(script("", "red 0 1000\n"));
    // A fixed step: on the wall clock the first frame may already be a millisecond in.
    EXPECT_EQ(run(probeProgram(), windowed({"--step", "10", "--capture", "shots"})), 0);
    const auto messages = withoutExitReports(logMessages());
    EXPECT_EQ(draws(messages).size(), 1u);
    EXPECT_EQ(between(messages, "starting demo now!"),
              (std::vector<std::string>{"starting demo now!", "endtime is 0: the demo ends at once",
                                        "probe red draw t=0 updates=0 progress=0 music=0", "demo stopped!",
                                        "demo quitting.."}));
    EXPECT_TRUE(std::filesystem::exists("shots/frame_000000.png"));
    EXPECT_FALSE(std::filesystem::exists("shots/frame_000001.png"));
    EXPECT_EQ(centre("shots/frame_000000.png"), (Rgb{128, 0, 0}));  // red at progress 0 is half bright
}

TEST(RunE2E, MissingScriptOrSongIsLoggedAndTheRunGoesOn) {
    EXPECT_EQ(run(realProgram(), windowed()), 0);
    const auto messages = logMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "cannot open script file data/script.txt for reading!"),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Cannot load sound stream data/audio/"), messages.end());
    EXPECT_EQ(messages.back(), "demo quitting..");
}

TEST(RunE2E, WithoutADisplayTheWindowFailureIsLoggedAndTheDemoRunsToItsEnd) {
    writeScript(script("endtime = 100;\n", "red 0 1000\n"));
    EXPECT_EQ(run(probeProgram(), windowed({"--step", "20"}), {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}}), 0);
    const auto messages = logMessages();
    // Logged twice; the log folds the second time into its count line.
    const auto failure = std::find(messages.begin(), messages.end(), "ERROR! could not create window!");
    ASSERT_NE(failure, messages.end());
    EXPECT_NE(std::find(failure, messages.end(), "(repeated 1 times)"), messages.end());
    EXPECT_TRUE(draws(messages).empty());  // nothing to draw into
    EXPECT_NE(std::find(messages.begin(), messages.end(), "demo stopped!"), messages.end());
    EXPECT_EQ(messages.back(), "demo quitting..");
}

TEST(RunE2E, SteppedRunsAreRepeatableFrameByFrame) {
    writeScript(script("endtime = 400;\n", "red 0 1000\n"));
    ASSERT_EQ(run(probeProgram(), windowed({"--step", "40", "--capture", "first"})), 0);
    const auto firstDraws = draws(logMessages());
    ASSERT_EQ(run(probeProgram(), windowed({"--step", "40", "--capture", "second"})), 0);
    const auto secondDraws = draws(logMessages());

    ASSERT_EQ(firstDraws.size(), 11u);  // 0, 40, ... 400: the frame at the end time still runs
    ASSERT_EQ(secondDraws.size(), firstDraws.size());
    for (std::size_t i = 0; i < firstDraws.size(); ++i) {
        EXPECT_EQ(firstDraws[i].time, static_cast<int>(i) * 40);
        EXPECT_EQ(secondDraws[i].time, firstDraws[i].time);
        EXPECT_EQ(secondDraws[i].updates, firstDraws[i].updates);
        const std::string name = "frame_" + std::string(6 - std::to_string(i).size(), '0') + std::to_string(i) + ".png";
        const DecodedPng a = readPng("first/" + name), b = readPng("second/" + name);
        ASSERT_TRUE(a.ok() && b.ok()) << name;
        EXPECT_EQ(a.rgb, b.rgb) << name;
    }
    EXPECT_LT(centre("first/frame_000000.png")[0], centre("first/frame_000009.png")[0]);  // progress shows
}

TEST(RunE2E, EnteringAnEntryAtTenSecondsGivesTwentyNineSteps) {
    writeScript(script("endtime = 20000;\n", "red 10000 20000\n"));
    ASSERT_EQ(run(probeProgram(), windowed({"--start", "10000", "--step", "10", "--frames", "3"})), 0);
    const auto d = draws(logMessages());
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].time, 10000);
    EXPECT_EQ(d[0].updates, 29);
    EXPECT_FLOAT_EQ(d[0].progress, 0.0f);
    EXPECT_EQ(d[1].updates, 30);  // 10 ms left over plus one step of 10: one more update
    EXPECT_EQ(d[2].updates, 31);
}

TEST(RunE2E, PriorityOrderTiesAndInertEntriesShowInTheFrames) {
    // The script gives each entry its start time as priority: later starts are drawn on top.
    writeScript(script("endtime = 300;\n", "green 0 300\nblue 0 300\nred 100 300\nghost 0 300\n"));
    ASSERT_EQ(run(probeProgram(), windowed({"--step", "50", "--capture", "shots", "--capture-times", "50,150"})), 0);
    const auto messages = logMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "error! Trying to fetch scene ghost but it does not exist"),
              1);
    std::vector<std::string> order;
    for (const auto& d : draws(messages)) {
        if (d.time == 150) order.push_back(d.scene);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"green", "blue", "red"}));
    // Only the asked frames are written: 50 ms is frame 1, 150 ms is frame 3.
    EXPECT_EQ(centre("shots/frame_000001.png")[2], 149);  // blue on top of green, progress 1/6
    EXPECT_EQ(centre("shots/frame_000003.png")[0], 159);  // red entered at 100: progress 1/4 at 150
    EXPECT_FALSE(std::filesystem::exists("shots/frame_000000.png"));
    EXPECT_FALSE(std::filesystem::exists("shots/frame_000002.png"));
}

TEST(RunE2E, EscapeEndsAfterTheCurrentFrameWithTheShutDownLinesInOrder) {
    writeScript(script("endtime = 600000;\n", "red 0 600000\n"));
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(), windowed(), {{"DISPLAY", display.name()}});
    ASSERT_TRUE(waitForLog("probe red draw"));
    focusDemoWindow(display);
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);
    const auto messages = withoutExitReports(logMessages());
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 2], "demo stopped!");
    EXPECT_EQ(messages.back(), "demo quitting..");
    // The last frame was completed (two frames within one millisecond log one line and its count).
    const std::string& last = messages[messages.size() - 3];
    EXPECT_TRUE(last.rfind("probe red draw", 0) == 0 || last.rfind("(repeated ", 0) == 0) << last;
}

TEST(RunE2E, CtrlCEndsCleanlyWithItsOwnCode) {
    writeScript(script("endtime = 600000;\n", "red 0 600000\n"));
    Child child(probeProgram(), windowed());
    ASSERT_TRUE(waitForLog("probe red draw"));
    kill(child.pid(), SIGINT);
    EXPECT_EQ(child.wait(), 130);
    EXPECT_TRUE(logContains("SIGINT received: ending the run"));
    EXPECT_EQ(logMessages().back(), "demo quitting..");
}

TEST(MusicE2E, TheClockFollowsTheMusicWhenItPlaysSlowerThanTheWallClock) {
    std::filesystem::create_directories("data/audio");
    testsongs::writeSong("data/audio/song.wav", {testsongs::kWav16, 44100, 2, 20.0});
    writeScript(script("song = song.wav;\nendtime = 1500;\n", "red 0 20000\n"));
    // The disk driver waits this long per buffer of at most 1024 frames (23 ms of music): the
    // song plays at half speed or slower, so a clock on the wall clock alone would run away.
    const int code = run(probeProgram(), windowed(),
                         {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIODELAY", "46"}, {"SDL_DISKAUDIOFILE", "out.raw"}});
    ASSERT_EQ(code, 0);
    const auto d = draws(logMessages());
    ASSERT_GT(d.size(), 10u);
    EXPECT_GE(d.back().time, 1500);
    for (const Draw& frame : d) {
        // Snapped when more than 30 ms apart; the music may move by one buffer before the draw.
        EXPECT_LE(std::abs(frame.time - frame.music), 30 + 24) << "at " << frame.time;
    }
}

TEST(MusicE2E, TimeKeysAndPauseMoveClockAndMusicTogether) {
    std::filesystem::create_directories("data/audio");
    testsongs::writeSong("data/audio/song.wav", {testsongs::kWav16, 44100, 2, 30.0});
    writeScript(script("song = song.wav;\nendtime = 600000;\n", "red 0 600000\n"));
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(), windowed(), {{"DISPLAY", display.name()}});
    ASSERT_TRUE(waitForLog("probe red draw"));
    focusDemoWindow(display);
    xdotool(display, "key space");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto paused = draws(logMessages());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto stillPaused = draws(logMessages());
    xdotool(display, "key space");
    holdKey(display, "Right");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);

    // While paused, frames go on being drawn with clock and music standing still: their identical
    // lines are folded into one count line after the paused frame's line.
    ASSERT_FALSE(paused.empty());
    const auto messages = logMessages();
    bool drawnWhilePaused = false;
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        const auto line = draws({messages[i]});
        if (line.size() == 1 && line[0].time == paused.back().time && messages[i + 1].rfind("(repeated ", 0) == 0)
            drawnWhilePaused = true;
    }
    EXPECT_TRUE(drawnWhilePaused);
    ASSERT_FALSE(stillPaused.empty());
    EXPECT_EQ(stillPaused.back().time, paused.back().time);
    EXPECT_EQ(stillPaused.back().music, paused.back().music);

    // The held arrow moves both by whole seconds; afterwards they still agree. Past the song's
    // end (30 s) the music stays at its end and the clock runs free, so only seeks inside it count.
    const auto all = draws(logMessages());
    bool jumped = false;
    for (std::size_t i = 1; i < all.size(); ++i) {
        if (all[i].time - all[i - 1].time >= 1000 && all[i].time < 30000 - 40) {
            jumped = true;
            EXPECT_LE(std::abs(all[i].time - all[i].music), 54) << "after the seek to " << all[i].time;
        }
    }
    EXPECT_TRUE(jumped);
}

TEST(RunE2E, F1ReReadsTheScriptWhileRunning) {
    writeScript(script("endtime = 600000;\n", "red 0 600000\n"));
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(), windowed(), {{"DISPLAY", display.name()}});
    ASSERT_TRUE(waitForLog("probe red draw"));
    writeScript(script("endtime = 600000;\n", "green 0 600000\n"));
    focusDemoWindow(display);
    xdotool(display, "key F1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);
    const auto messages = logMessages();
    EXPECT_GE(std::count(messages.begin(), messages.end(), "loading script data/script.txt"), 2);
    const auto d = draws(messages);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.front().scene, "red");
    EXPECT_EQ(d.back().scene, "green");
}
