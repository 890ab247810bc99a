// The program meeting faults of its process as a user's machine brings them: the X server going
// away under it, Ctrl+C and SIGTERM at any moment, a save that reloads the same script twice.
// Each run ends through the usual shut-down, says why in log.txt, and leaves no sanitizer report
// (the sanitizer build runs these same tests on its own programs).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "support/test_songs.h"
#include "support/program_run.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

const std::string kDisplayLost = "the display was lost (the X server closed the connection): ending the run";

std::vector<std::string> windowed() {
    return {"-C", std::filesystem::current_path().string(), "--windowed", "--size", "160x120", "--samples", "0"};
}

// A production whose song plays, so the audio thread is mixing while the run ends.
void writeSongProduction(int endTime, const std::string& timeline = "red 0 600000\n") {
    std::filesystem::create_directories("data/audio");
    testsongs::writeSong("data/audio/song.wav", {testsongs::kWav16, 22050, 2, 10.0});
    writeScript(script("song = song.wav;\nendtime = " + std::to_string(endTime) + ";\n", timeline));
}

// What the sanitizers wrote to the program's standard error; empty when nothing.
std::string sanitizerReport() {
    const std::string errors = readFile("stderr.txt");
    const bool reported = errors.find("Sanitizer") != std::string::npos || errors.find("runtime error") != std::string::npos;
    return reported ? errors : std::string();
}

std::size_t occurrences(const std::vector<std::string>& messages, const std::string& message) {
    return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
}

// Waits until the log holds the message n times; false when it did not come in time.
bool waitForCount(const std::string& message, std::size_t n, std::chrono::seconds limit = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (occurrences(logMessages(), message) >= n) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::vector<std::string> endOfLog() {
    const std::vector<std::string> messages = withoutExitReports(logMessages());
    return std::vector<std::string>(messages.end() - std::min<std::ptrdiff_t>(3, std::ssize(messages)), messages.end());
}

}  // namespace

TEST(DisplayLossE2E, TheRunEndsThroughItsShutDownWhenTheXServerGoes) {
    writeSongProduction(600000);
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        PrivateDisplay display;
        ASSERT_FALSE(display.name().empty());
        Child child(probeProgram(), windowed(), {{"DISPLAY", display.name()}});
        ASSERT_TRUE(waitForLog("probe red draw"));
        // A different moment of the frame each time; a killed server and one that exits.
        std::this_thread::sleep_for(std::chrono::milliseconds(37 * attempt));
        display.end(attempt % 2 == 0 ? SIGKILL : SIGTERM);
        const auto lost = std::chrono::steady_clock::now();
        const int code = child.wait(30s);
        std::printf("[ figures  ] run ended %.2f s after its X server\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count());
        EXPECT_EQ(code, 3) << readFile("stderr.txt");
        const std::string errors = readFile("stderr.txt");
        EXPECT_NE(errors.find(kDisplayLost), std::string::npos) << errors;
        EXPECT_EQ(errors.find("did not end by itself"), std::string::npos) << "the watchdog had to end it";
        EXPECT_EQ(sanitizerReport(), "");
        // Said once, then the usual shut-down; nothing is drawn after the loss. (The song's
        // analysis, made on a worker, may report at any moment of the run.)
        std::vector<std::string> messages = withoutExitReports(logMessages());
        std::erase_if(messages, [](const std::string& m) { return m.rfind("song analysis", 0) == 0; });
        EXPECT_EQ(occurrences(messages, kDisplayLost), 1u);
        const auto said = std::find(messages.begin(), messages.end(), kDisplayLost);
        ASSERT_NE(said, messages.end());
        EXPECT_EQ(std::vector<std::string>(said, messages.end()),
                  (std::vector<std::string>{kDisplayLost, "demo stopped!", "demo quitting.."}));
    }
}

TEST(StopSignalE2E, SigtermDuringPlaybackEndsAsEscapeDoesAndSaysWhy) {
    writeSongProduction(600000);
    Child child(probeProgram(), windowed());
    ASSERT_TRUE(waitForLog("probe red draw"));
    kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.wait(), 128 + SIGTERM);
    EXPECT_EQ(sanitizerReport(), "");
    const std::vector<std::string> messages = withoutExitReports(logMessages());
    const auto said = std::find(messages.begin(), messages.end(), "SIGTERM received: ending the run");
    ASSERT_NE(said, messages.end());
    // The frame in which the signal was seen is completed, as with Escape.
    std::vector<std::string> rest(said + 1, messages.end());
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[0].rfind("probe red draw", 0), 0u) << rest[0];
    EXPECT_EQ(rest[1], "demo stopped!");
    EXPECT_EQ(rest[2], "demo quitting..");
}

// Runs of a second and a half, each stopped at a random moment: while loading, playing, or
// already shutting down. Whatever the moment, the run ends with its signal's code (or 0 when it
// had ended by itself) and the audio thread never reads what the shut-down freed.
TEST(ShutDownE2E, RunsStoppedAtRandomMomentsEndCleanly) {
    writeSongProduction(1500);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 3000);
    for (int run = 0; run < 6; ++run) {
        const int delay = moment(random);
        const int signal = run % 2 == 0 ? SIGTERM : SIGINT;
        SCOPED_TRACE("run " + std::to_string(run) + ", signal after " + std::to_string(delay) + " ms");
        Child child(probeProgram(), windowed());
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(child.pid(), signal);
        const int code = child.wait();
        EXPECT_TRUE(code == 0 || code == 128 + signal) << code;
        EXPECT_EQ(sanitizerReport(), "");
        // Once the handlers were in place, the shut-down ran to its end.
        if (logContains("initializing demo") && code != -1) {
            EXPECT_EQ(endOfLog().back(), "demo quitting..");
        }
    }
}

// Nothing is logged between frames here (the one timeline entry starts late), so a fold held
// back would show in the file only at exit.
TEST(LogE2E, ASecondIdenticalReloadIsWrittenAtOnce) {
    writeScript(script("endtime = 600000;\n", "red 500000 600000\n"));
    Child child(probeProgram(), windowed());
    ASSERT_TRUE(waitForLog("starting demo now!"));
    const std::string text = readFile("data/script.txt");
    const auto save = [&text] {
        writeFile("data/script.txt.new", text);
        std::filesystem::rename("data/script.txt.new", "data/script.txt");
    };
    save();
    ASSERT_TRUE(waitForCount("Parsing done!", 2));
    // An author's second save a moment later: an event of its own, not a repeat to fold.
    std::this_thread::sleep_for(1500ms);
    save();
    EXPECT_TRUE(waitForCount("Parsing done!", 3, 10s)) << readFile("log.txt");
    EXPECT_EQ(occurrences(logMessages(), "reloading after changes to data/script.txt"), 2u);
    kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.wait(), 128 + SIGTERM);
}
