// Keys set in the parameter view of the running program, driven by replayed input in stepped runs:
// a row keyed at two moments with two values follows the curve between them at once, "save"
// writes the spline and the binding line, and the next run plays the same curve through the
// parameter. Keys left unsaved survive a reload and go to recovery files when the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/gui_production.h"
#include "support/input_script.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const std::string kTuning = "namespace probe\n{\n\tfloat level = 0.5   ; how grey\n}\n";

const std::string kScript = script("endtime = 6000;\ndeveloper = true;\n", "level 0 600000\n") + kTuning;

void makeProduction() { makeGuiProduction(kScript); }

// On 800 x 600 the parameter view's first row (the float) has its key button at x 347 to 377 and
// its slider from x 382 to 585 over 0 to 1, at y 60 to 75; "save" is at the window's top right.
constexpr int kRowY = 67;
constexpr int kKeyX = 362;
constexpr int kSliderLeft = 382;
constexpr int kSliderWidth = 203;
constexpr int kSaveX = 563;
constexpr int kSaveY = 46;

int sliderX(float along) { return kSliderLeft + static_cast<int>(along * static_cast<float>(kSliderWidth - 1) + 0.5f); }

// The parameter view shown, the row keyed at 1 s with its value (0.5), the slider clicked three
// quarters along at 3 s (a second key, 0.75).
InputScript keyTwice() {
    InputScript input;
    input.at(100).move(790, 590);
    input.at(200).tap("Tab");
    input.at(300).chord("LeftControl", "3");
    input.at(960).click(kKeyX, kRowY);
    input.at(2960).click(sliderX(0.75f), kRowY);
    return input;
}

// The level the probe's scene read at each frame's demo time.
std::map<int, float> levels() {
    std::map<int, float> result;
    for (const std::string& m : logMessages()) {
        int time = 0;
        float level = 0.0f;
        if (std::sscanf(m.c_str(), "probe level draw t=%d %*s %*s %*s level=%f", &time, &level) == 2) result[time] = level;
    }
    return result;
}

// The points of a spline file, time to value.
std::map<int, float> points(const std::string& path) {
    std::map<int, float> result;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        int index = 0;
        int time = 0;
        float value = 0.0f;
        if (std::sscanf(line.c_str(), "controlpoint %d = %d %f", &index, &time, &value) == 3) result[time] = value;
    }
    return result;
}

void expectRisingBetween(const std::map<int, float>& seen, int first, int last) {
    ASSERT_GT(seen.size(), 100u);
    float previous = -1.0f;
    int rising = 0;
    for (const auto& [time, level] : seen) {
        if (time <= first) {
            EXPECT_NEAR(level, 0.5f, 1e-4) << "before the first key, at " << time;
        } else if (time >= last) {
            EXPECT_NEAR(level, 0.75f, 0.01) << "after the second key, at " << time;
        } else {
            EXPECT_GT(level, previous) << "between the keys, at " << time;
            ++rising;
        }
        previous = level;
    }
    EXPECT_GT(rising, 100) << "frames between the keys";
}

TEST(ParameterKeysE2E, TwoKeysAreSavedAsASplineAndItsBindingAndTheNextRunPlaysTheRise) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input = keyTwice();
    input.at(3200).click(kSaveX, kSaveY);
    input.at(3500).tap("Escape");
    input.save("input.txt");
    ASSERT_EQ(runGuiProbe({"--input", "input.txt"}), 0) << readFile("stderr.txt");

    // Keyed live: the value before the second key was the first key's, after it the second's.
    const std::map<int, float> live = levels();
    ASSERT_FALSE(live.empty());
    EXPECT_NEAR(live.rbegin()->second, 0.75f, 0.01f);
    EXPECT_TRUE(logContains("float probe.level follows spline probe_level from now on (not saved)"));

    const std::string saved = readFile("data/script.txt");
    EXPECT_NE(saved.find("\tfloat level = spline probe_level   ; how grey\n"), std::string::npos) << saved;
    const std::map<int, float> keys = points("data/splines/probe_level.txt");
    ASSERT_EQ(keys.size(), 2u) << readFile("data/splines/probe_level.txt");
    const auto [first, low] = *keys.begin();
    const auto [last, high] = *keys.rbegin();
    EXPECT_NEAR(first, 1000, 100);
    EXPECT_NEAR(last, 3000, 100);
    EXPECT_FLOAT_EQ(low, 0.5f);
    EXPECT_NEAR(high, 0.75f, 0.01f);
    EXPECT_FALSE(fs::exists("data/script.txt.unsaved")) << "everything was saved";

    // A new run without the view: the parameter follows the saved curve.
    fs::remove("log.txt");
    ASSERT_EQ(runGuiProbe({"--frames", "450"}), 0) << readFile("stderr.txt");
    expectRisingBetween(levels(), first, last);
}

TEST(ParameterKeysE2E, KeysOutliveAReloadAndUnsavedOnesGoToRecoveryFilesAtTheEnd) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input = keyTwice();
    // F1 reads the script again between the keys: the binding and the first key stay.
    input.at(2000).tap("F1");
    input.at(3500).tap("Escape");
    input.save("input.txt");
    ASSERT_EQ(runGuiProbe({"--input", "input.txt"}), 0) << readFile("stderr.txt");

    EXPECT_TRUE(logContains("kept 1 unsaved parameter change over the values read from data/script.txt"));
    const std::map<int, float> live = levels();
    ASSERT_FALSE(live.empty());
    EXPECT_NEAR(live.rbegin()->second, 0.75f, 0.01f);

    EXPECT_EQ(readFile("data/script.txt"), kScript) << "the script itself is not touched";
    EXPECT_FALSE(fs::exists("data/splines/probe_level.txt"));
    const std::string kept = readFile("data/script.txt.unsaved");
    EXPECT_NE(kept.find("\tfloat level = spline probe_level   ; how grey\n"), std::string::npos) << kept;
    const std::map<int, float> keys = points("data/splines/probe_level.unsaved.txt");
    EXPECT_EQ(keys.size(), 2u) << readFile("data/splines/probe_level.unsaved.txt");
    for (const std::string message : {"unsaved keys written to data/splines/probe_level.unsaved.txt",
                                      "unsaved parameter changes written to data/script.txt.unsaved"}) {
        EXPECT_TRUE(logContains(message)) << message;
        EXPECT_NE(readFile("stderr.txt").find(message), std::string::npos) << message;
    }
}

}  // namespace
