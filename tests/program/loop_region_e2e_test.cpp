// The loop region in the running program: a stepped run replays I at 10 s and O at 12 s, and
// from then on neither the demo time nor the music leaves the region (a capture time after it
// never comes) until L, after which the run goes on to its end. A recording taken meanwhile
// replays to the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/input_script.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "support/test_songs.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr int kStart = 10000;
constexpr int kEnd = 12000;
constexpr int kLap = kEnd - kStart;

void makeProduction(int endTime = 13000) {
    fs::create_directories("data/audio");
    testsongs::writeSong("data/audio/song.wav", {testsongs::kWav16, 22050, 2, 20.0});
    writeScript(script("song = song.wav;\nendtime = " + std::to_string(endTime) + ";\n", "red 0 600000\n"));
}

// I at 10 s, O at 12 s, and L (when asked) three laps later, by the time that keeps moving on.
void writeInput(bool pressL) {
    InputScript input(kStart, 0);
    input.tap("I").at(kEnd).tap("O");
    if (pressL) input.at(kEnd + 3 * kLap).tap("L");
    input.save("input.txt");
}

int runStepped(const std::vector<std::string>& more) {
    std::vector<std::string> all = {"-C",        fs::current_path().string(), "--windowed", "--size", "160x120",
                                    "--samples", "0",                         "--step",     "10",     "--start",
                                    "9000"};
    all.insert(all.end(), more.begin(), more.end());
    return run(probeProgram(), all, {{"SDL_AUDIODRIVER", "dummy"}});
}

std::vector<int> times(const std::vector<Draw>& frames) {
    std::vector<int> result;
    for (const Draw& d : frames) result.push_back(d.time);
    return result;
}

std::vector<std::string> shots() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("shots")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string shotName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", frame);
    return name;
}

// The marks of the log's "loop region A - B" lines, the last one that has both.
std::pair<int, int> loggedRegion() {
    std::pair<int, int> region{-1, -1};
    for (const std::string& m : logMessages()) {
        int a = 0, b = 0;
        if (std::sscanf(m.c_str(), "loop region %d - %d", &a, &b) == 2) region = {a, b};
    }
    return region;
}

// The index of the frame whose demo time is exactly t, or -1.
int frameAt(const std::vector<Draw>& frames, int t) {
    const auto found = std::find_if(frames.begin(), frames.end(), [t](const Draw& d) { return d.time == t; });
    return found == frames.end() ? -1 : static_cast<int>(found - frames.begin());
}

}  // namespace

TEST(LoopRegionE2E, AfterIAndOTheDemoAndTheMusicStayInTheRegionUntilL) {
    ScratchFolder scratch;
    makeProduction();
    writeInput(true);
    ASSERT_EQ(runStepped({"--input", "input.txt", "--record-input", "recorded.txt", "--capture", "shots",
                          "--capture-times", "10500,12500"}),
              0)
        << readFile("stderr.txt");
    const std::vector<Draw> frames = draws(logMessages());
    const int o = frameAt(frames, kEnd);
    ASSERT_GE(o, 0);
    // Three laps of 200 frames, every one inside the region, the music with it.
    ASSERT_GT(frames.size(), static_cast<std::size_t>(o + 3 * 200 + 1));
    for (int i = o + 1; i <= o + 3 * 200; ++i) {
        ASSERT_GE(frames[i].time, kStart) << "frame " << i;
        ASSERT_LT(frames[i].time, kEnd) << "frame " << i;
        ASSERT_GE(frames[i].music, kStart) << "frame " << i << " at " << frames[i].time;
        ASSERT_LE(frames[i].music, kEnd) << "frame " << i << " at " << frames[i].time;
    }
    // L came with the fourth lap: it ran on through 12 s to the end time.
    EXPECT_EQ(frames[o + 3 * 200].time, kStart);
    EXPECT_GE(frames.back().time, 13000);
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(o + 3 * 200 + 301));
    // 10.5 s was captured on the way in; 12.5 s only once L had let the run go on.
    EXPECT_EQ(shots(), (std::vector<std::string>{shotName(150), shotName(o + 3 * 200 + 250)}));

    // Replaying the recording taken meanwhile draws the same frames.
    const std::vector<int> recorded = times(frames);
    fs::remove_all("shots");
    ASSERT_EQ(runStepped({"--input", "recorded.txt"}), 0) << readFile("stderr.txt");
    EXPECT_EQ(times(draws(logMessages())), recorded);
}

TEST(LoopRegionE2E, WithoutLACaptureTimeAfterTheRegionNeverComes) {
    ScratchFolder scratch;
    makeProduction();
    writeInput(false);
    ASSERT_EQ(runStepped({"--input", "input.txt", "--capture", "shots", "--capture-times", "10500,12500", "--frames",
                          "1200"}),
              0)
        << readFile("stderr.txt");
    const std::vector<Draw> frames = draws(logMessages());
    ASSERT_EQ(frames.size(), 1200u);
    const int o = frameAt(frames, kEnd);
    ASSERT_GE(o, 0);
    for (std::size_t i = static_cast<std::size_t>(o) + 1; i < frames.size(); ++i) {
        ASSERT_LT(frames[i].time, kEnd) << "frame " << i;
        ASSERT_GE(frames[i].music, kStart) << "frame " << i;
        ASSERT_LE(frames[i].music, kEnd) << "frame " << i;
    }
    EXPECT_EQ(shots(), (std::vector<std::string>{shotName(150)}));
}

// Live, the clock follows the music: the two go round together, lap after lap, and stay as close
// as they do without a loop, counted the short way round.
TEST(LoopRegionE2E, InRealTimeTheClockAndTheMusicGoRoundTogether) {
    ScratchFolder scratch;
    makeProduction(11500);
    InputScript input(10000, 0);
    input.tap("I").at(10600).tap("O").at(10600 + 5 * 600).tap("L");
    input.save("input.txt");
    ASSERT_EQ(run(probeProgram(),
                  {"-C", fs::current_path().string(), "--windowed", "--size", "160x120", "--samples", "0", "--start",
                   "9500", "--input", "input.txt"},
                  {{"SDL_AUDIODRIVER", "dummy"}}),
              0)
        << readFile("stderr.txt");
    const auto [start, end] = loggedRegion();
    ASSERT_GE(start, 10000);
    ASSERT_GT(end, start);
    // The frames drawn from O's to the one before L's: L is logged before its frame draws.
    const std::vector<std::string> messages = logMessages();
    const auto off = std::find_if(messages.begin(), messages.end(),
                                  [](const std::string& m) { return m.find(" (off)") != std::string::npos; });
    ASSERT_NE(off, messages.end());
    const std::vector<Draw> looping = draws(std::vector<std::string>(messages.begin(), off));
    const int o = frameAt(looping, end);
    ASSERT_GE(o, 0);
    // Enough frames to see every lap, however slowly a loaded machine draws them.
    ASSERT_GT(looping.size(), static_cast<std::size_t>(o) + 20);
    int clockLaps = 0, musicLaps = 0;
    for (std::size_t i = static_cast<std::size_t>(o) + 1; i < looping.size(); ++i) {
        const Draw& frame = looping[i];
        ASSERT_GE(frame.time, start) << "frame " << i;
        ASSERT_LT(frame.time, end) << "frame " << i;
        ASSERT_GE(frame.music, start) << "frame " << i;
        ASSERT_LE(frame.music, end) << "frame " << i;
        const int lap = end - start;
        const int apart = ((frame.time - frame.music) % lap + lap) % lap;
        // Snapped when more than 30 ms apart; the music may move by one buffer before the draw.
        EXPECT_LE(std::min(apart, lap - apart), 30 + 24) << "at " << frame.time << ", music " << frame.music;
        clockLaps += frame.time < looping[i - 1].time;
        musicLaps += frame.music < looping[i - 1].music;
    }
    EXPECT_GE(clockLaps, 4);
    EXPECT_GE(musicLaps, 4);
    // Then L, and the run went on through the old end to its own.
    const std::vector<Draw> after = draws(std::vector<std::string>(off, messages.end()));
    ASSERT_FALSE(after.empty());
    EXPECT_GE(after.back().time, 11500);
}
