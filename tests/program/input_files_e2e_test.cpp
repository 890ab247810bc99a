// --input and --record-input in the running program: files that cannot be used end the run at
// once with exit code 2 and a reason; a line that cannot be read is named in the log and the rest
// replays; and the recording holds every event taken even when the program is killed.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/input_script.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

void makeProduction() { writeScript(script("endtime = 600000;\n", "blue 0 600000\n")); }

std::vector<std::string> args(std::vector<std::string> more) {
    std::vector<std::string> all = {"-C",        fs::current_path().string(), "--windowed", "--size", "160x120",
                                    "--samples", "0",                         "--no-sound", "--step", "10"};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST(InputFilesE2E, FilesThatCannotBeUsedEndTheRunAtOnceWithExitCodeTwo) {
    ScratchFolder scratch;
    makeProduction();
    fs::create_directories("a folder");
    writeFile("session.txt", "100 key down Escape\n");
    const struct {
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {{"--input", "missing.txt"}, "cannot read input file missing.txt: No such file or directory"},
        {{"--input", "a folder"}, "cannot read input file a folder: it is a folder"},
        {{"--record-input", "no folder/rec.txt"}, "cannot record input to no folder/rec.txt: No such file or directory"},
        {{"--input", "session.txt", "--record-input", "./session.txt"},
         "--record-input would write over the file that --input replays: ./session.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(probeProgram(), args(c.options)), 2) << c.message;
        EXPECT_NE(readFile("stderr.txt").find(c.message), std::string::npos) << readFile("stderr.txt");
        EXPECT_FALSE(logContains("probe blue draw")) << c.message;
    }
    EXPECT_EQ(readFile("session.txt"), "100 key down Escape\n");
}

TEST(InputFilesE2E, ALineThatCannotBeReadIsNamedAndTheRestReplays) {
    ScratchFolder scratch;
    makeProduction();
    writeFile("session.txt", "# Escape comes at 300 ms\n100 key dwn Tab\n300 key down Escape\n");
    EXPECT_EQ(run(probeProgram(), args({"--input", "session.txt", "--frames", "1000"})), 0);
    EXPECT_TRUE(logContains("replaying 1 input events from session.txt"));
    EXPECT_TRUE(logContains("input file session.txt line 2: a key goes down, up or repeat, not \"dwn\", line skipped"));
    const auto all = draws(logMessages());
    ASSERT_FALSE(all.empty());
    EXPECT_LT(all.back().time, 1000);  // Escape ended the run long before the thousandth frame
}

TEST(InputFilesE2E, TheRecordingHoldsEveryEventTakenEvenWhenTheProgramIsKilled) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input(100, 20);
    for (int i = 0; i < 20; ++i) input.move(10 + i, 20 + i).tap(i % 2 == 0 ? "A" : "F5");
    input.save("session.txt");
    const int last = input.time();

    Child child(probeProgram(), args({"--input", "session.txt", "--record-input", "recorded.txt"}));
    // Until a frame well after the last event has been drawn; then no orderly end at all.
    bool past = false;
    for (int i = 0; i < 600 && !past; ++i) {
        const auto all = draws(logMessages());
        past = !all.empty() && all.back().time > last + 200;
        if (!past) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(past);
    kill(child.pid(), SIGKILL);
    EXPECT_EQ(child.wait(), 128 + SIGKILL);

    std::vector<std::string> replayed, recorded;
    std::istringstream in(readFile("session.txt")), out(readFile("recorded.txt"));
    for (std::string line; std::getline(in, line);) replayed.push_back(line.substr(line.find(' ') + 1));
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] == '#') continue;
        // "time frame event": the event, as the replay gave it.
        const std::size_t afterTime = line.find(' ');
        recorded.push_back(line.substr(line.find(' ', afterTime + 1) + 1));
    }
    EXPECT_EQ(recorded, replayed);
}

}  // namespace
