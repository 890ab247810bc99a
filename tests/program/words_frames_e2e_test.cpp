// The production's words are data. Moved first, unchanged: with the places given by hand taken
// out, the shipped data draws the frames the engine drew when the words were compiled into it
// (the references in tests/support/fixtures/words_frames/ are digests of frames captured from
// that engine, with the shipped data of the time; the parameters that follow curves since are
// set back to the numbers they had). Then the places: they change the frames only
// where a line placed by hand is on screen, or was, recently enough to leave a trail.
//
// WORDS_FRAMES_UPDATE=1 rewrites the references from this build; only ever do that from a build
// that is known to draw the old frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/inert_production.h"
#include "script/script_loader.h"
#include "support/shipped_runs.h"

namespace {

namespace fs = std::filesystem;
using shipped::captureDigests;
using shipped::makeRunFolder;

const fs::path kReferences = fs::path(TEST_FIXTURES_DIR) / "words_frames";
const fs::path kShippedScript = shipped::kData / "script.txt";
// The title card, lines over every picture, the hand, the credits.
const std::vector<int> kTimes = {6000,   13000,  20000,  26000,  31000,  45000,  62000,
                                 75000,  90000,  100000, 116000, 126000, 137000, 150000,
                                 162000, 172000, 186000, 198000, 204000, 209000};
// The shipped script with every line's place of its own taken out.
std::string withoutPlaces(const std::string& script) {
    static const std::regex place(R"( +@ +[-0-9.]+ +[-0-9.]+ +[-0-9.]+ *$)", std::regex::multiline);
    return std::regex_replace(script, place, "");
}

// The shipped script with the parameters that follow curves back at the numbers they had when
// the references were taken: the words alone are compared with the old engine.
std::string withoutCurves(std::string script) {
    for (const auto& [bound, number] : {std::pair{"= spline textglow", "= 1.12"}, {"= spline handalpha", "= 0.55"}}) {
        const std::size_t at = script.find(bound);
        EXPECT_NE(at, std::string::npos) << bound;
        if (at != std::string::npos) script.replace(at, std::string(bound).size(), number);
    }
    return script;
}

TEST(WordsFrames, TheShippedWordsWithoutTheirPlacesDrawTheFramesTheCompiledWordsDrew) {
    const std::string curvesUndone = withoutCurves(readFile(kShippedScript));
    const std::string script = withoutPlaces(curvesUndone);
    ASSERT_NE(script, curvesUndone) << "no line has a place of its own any more";
    const fs::path folder = makeRunFolder("unplaced", script);
    const std::vector<std::string> digests = captureDigests(folder, "--step 1000", kTimes);
    ASSERT_EQ(digests.size(), kTimes.size());
    if (std::getenv("WORDS_FRAMES_UPDATE")) {
        std::ofstream out(kReferences / "frames.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& line : digests) out << line << '\n';
    }
    std::vector<std::string> expected;
    std::istringstream in(readFile(kReferences / "frames.txt"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) expected.push_back(line);
    EXPECT_EQ(digests, expected);
}

// A placed line leaves a trail in the colour flow for about 65 frames: a run of three seconds at
// 50 frames a second up to each moment carries only what that stretch showed.
constexpr int kLeadMs = 3000;

// Whether a line with a place of its own can be seen between `from` and `to`.
bool placedLineSeen(const std::vector<democore::TextLine>& lines, int from, int to) {
    return std::any_of(lines.begin(), lines.end(), [&](const democore::TextLine& line) {
        return line.position && line.start <= to && line.end() >= from;
    });
}

TEST(WordsFrames, PlacesChangeOnlyTheFramesWhereAPlacedLineIsSeen) {
    democore::InertProduction production(democore::kDemoProduction);
    democore::ScriptLoader().load(kShippedScript.string(), production);
    const std::vector<democore::TextLine> lines = democore::LoadedScript::latest().textLines;

    const std::vector<int> moments = {20000, 26000, 45000, 62000, 90000, 137000, 162000, 198000};
    const std::string shipped = readFile(kShippedScript);
    auto run = [&](const std::string& name, const std::string& script, int t) {
        const fs::path folder = makeRunFolder(name + std::to_string(t), script);
        const std::string timing = "--start " + std::to_string(t - kLeadMs) + " --step 20 --frames " +
                                   std::to_string(kLeadMs / 20 + 1);
        const std::vector<std::string> digests = captureDigests(folder, timing, {t});
        return digests.empty() ? std::string() : digests[0];
    };
    int changed = 0;
    for (int t : moments) {
        // One after the other: the two runs share the display and nothing else may differ.
        const std::string withPlaces = run("placed", shipped, t);
        const std::string unplaced = run("unplaced", withoutPlaces(shipped), t);
        ASSERT_FALSE(unplaced.empty() || withPlaces.empty()) << t;
        if (placedLineSeen(lines, t - kLeadMs, t)) {
            ++changed;
            EXPECT_NE(withPlaces, unplaced) << "a line placed by hand should have moved at " << t << " ms";
        } else {
            EXPECT_EQ(withPlaces, unplaced) << "nothing placed by hand is seen at " << t << " ms";
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, static_cast<int>(moments.size()));
}

}  // namespace
