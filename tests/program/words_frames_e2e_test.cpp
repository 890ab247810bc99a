// The production's words are data. Moved first, unchanged: with the places given by hand taken
// out, the shipped data draws the frames the engine drew when the words were compiled into it
// (the references in tests/support/fixtures/words_frames/ are digests of frames captured from
// that engine, with the shipped data of the time). Then the places: they change the frames only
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
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/inert_production.h"
#include "script/script_loader.h"
#include "support/frame_digest.h"
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(TEST_FIXTURES_DIR) / "words_frames";
const fs::path kShippedScript = fs::path(ENGINE_SOURCE_DIR) / "data" / "script.txt";
// The title card, lines over every picture, the hand, the credits.
const std::vector<int> kTimes = {6000,   13000,  20000,  26000,  31000,  45000,  62000,
                                 75000,  90000,  100000, 116000, 126000, 137000, 150000,
                                 162000, 172000, 186000, 198000, 204000, 209000};
const char* const kRunOptions = "--windowed --size 240x180 --samples 0 --no-sound";

// A production folder sharing the shipped data, with the given script.
fs::path makeRunFolder(const std::string& name, const std::string& script) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    for (const auto& entry : fs::directory_iterator(kShippedScript.parent_path())) {
        if (entry.path().filename() != "script.txt")
            fs::create_symlink(entry.path(), folder / "data" / entry.path().filename());
    }
    std::ofstream(folder / "data" / "script.txt", std::ios::binary) << script;
    return folder;
}

// The shipped script with every line's place of its own taken out.
std::string withoutPlaces(const std::string& script) {
    static const std::regex place(R"( +@ +[-0-9.]+ +[-0-9.]+ +[-0-9.]+ *$)", std::regex::multiline);
    return std::regex_replace(script, place, "");
}

// The frames captured at the times, as "time digest" lines.
std::vector<std::string> captureDigests(const fs::path& folder, const std::string& timing, const std::vector<int>& times) {
    const fs::path captures = folder / "captures";
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() + " " +
                                kRunOptions + " " + timing + " --capture " + captures.string() + " --capture-times " +
                                captureTimesArgument(times) + " > " + (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(folder / "output.txt");
    std::vector<std::string> digests;
    if (!fs::exists(captures)) return digests;
    const std::vector<fs::path> files = capturedFrames(captures);
    for (std::size_t i = 0; i < files.size() && i < times.size(); ++i)
        digests.push_back(std::to_string(times[i]) + " " + frameDigest(readPng(files[i].string())));
    return digests;
}

TEST(WordsFrames, TheShippedWordsWithoutTheirPlacesDrawTheFramesTheCompiledWordsDrew) {
    const std::string script = withoutPlaces(readFile(kShippedScript));
    ASSERT_NE(script, readFile(kShippedScript)) << "no line has a place of its own any more";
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
        auto placed = std::async(std::launch::async, run, "placed", shipped, t);
        const std::string unplaced = run("unplaced", withoutPlaces(shipped), t);
        const std::string withPlaces = placed.get();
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
