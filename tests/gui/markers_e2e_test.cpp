// Markers in the running program, driven by replayed input in stepped runs: PageDown jumps to
// the script's next marker, M (with the GUI hidden) asks for a name and adds a marker at that
// moment, saved into data/script.txt, which PageUp reaches at once and a new run reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/gui_production.h"
#include "support/input_script.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const std::string kMarkers = "; sections\nmarkers\n{\n    5000 intro\n    9000   Hush\n}\n";
const std::string kScript = script("endtime = 20000;\n", "red 0 600000\n") + kMarkers;

void makeProduction() { makeGuiProduction(kScript); }

// On 800 x 600 the text dialog stands at (300, 250), 200 x 100, its "ok" button across its
// bottom, centred 15 pixels above the dialog's bottom edge.
constexpr int kOkX = 400;
constexpr int kOkY = 335;

// The demo time of every frame, in the order drawn.
std::vector<int> frameTimes() {
    std::vector<int> times;
    for (const std::string& m : logMessages()) {
        int time = 0;
        if (std::sscanf(m.c_str(), "probe red draw t=%d", &time) == 1) times.push_back(time);
    }
    return times;
}

// Where the first jump from about `from` on landed: the first frame that is not the one before
// plus a step. The frame of the key press already shows the jump, so it starts a step early.
std::optional<int> jumpAfter(const std::vector<int>& times, int from) {
    for (std::size_t i = 1; i < times.size(); ++i) {
        if (times[i - 1] >= from - 20 && times[i] != times[i - 1] + 10) return times[i];
    }
    return std::nullopt;
}

TEST(MarkersE2E, PageDownJumpsMAddsANamedMarkerThatIsSavedAndReadBackByTheNextRun) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input;
    input.at(100).move(790, 590);
    input.at(1000).tap("PageDown");
    input.at(5500).tap("M");
    input.at(5700).tap("D").tap("R").tap("I").tap("F").tap("T");
    input.at(6000).click(kOkX, kOkY);
    input.at(7000).tap("PageUp");
    input.at(7500).tap("Escape");
    input.save("input.txt");
    ASSERT_EQ(runGuiProbe({"--input", "input.txt"}), 0) << readFile("stderr.txt");

    const std::vector<int> times = frameTimes();
    EXPECT_EQ(jumpAfter(times, 1000), 5000) << "PageDown to the first marker";
    int added = -1;
    for (const std::string& m : logMessages()) {
        if (std::sscanf(m.c_str(), "marker \"drift\" at %d saved to data/script.txt", &added) == 1) break;
    }
    ASSERT_GE(added, 5500) << readFile("log.txt");
    EXPECT_LE(added, 5520) << "the moment M was pressed";
    EXPECT_EQ(jumpAfter(times, 7000), added) << "PageUp reaches the new marker in the same run";
    EXPECT_EQ(readFile("data/script.txt"),
              script("endtime = 20000;\n", "red 0 600000\n") + "; sections\nmarkers\n{\n    5000 intro\n    " +
                  std::to_string(added) + " drift\n    9000   Hush\n}\n");

    // A new run: PageDown from the first marker goes to the one added.
    InputScript again;
    again.at(1000).tap("PageDown");
    again.at(5200).tap("PageDown");
    again.at(added + 500).tap("PageDown");
    again.at(9500).tap("Escape");
    again.save("again.txt");
    ASSERT_EQ(runGuiProbe({"--input", "again.txt"}), 0) << readFile("stderr.txt");
    const std::vector<int> next = frameTimes();
    EXPECT_EQ(jumpAfter(next, 1000), 5000);
    EXPECT_EQ(jumpAfter(next, 5200), added);
    EXPECT_EQ(jumpAfter(next, added + 500), 9000);
}

}  // namespace
