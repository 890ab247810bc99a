// The production's words are data: the shipped data must draw the frames the engine drew when the
// words were still compiled into it. The references in tests/support/fixtures/words_frames/
// (digests of the frames' bytes) were captured from that engine, with the shipped data of the time.
// Frames at the moments where lines were later placed by hand, so that they read, differ on purpose
// and are listed below; every other frame must match to the byte.
//
// WORDS_FRAMES_UPDATE=1 rewrites the references from this build; only ever do that from a build
// that is known to draw the old frames.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frame_digest.h"
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(TEST_FIXTURES_DIR) / "words_frames";
// The title card, lines over every picture, the hand, the credits.
const std::vector<int> kTimes = {6000,   13000,  20000,  26000,  31000,  45000,  62000,
                                 75000,  90000,  100000, 116000, 126000, 137000, 150000,
                                 162000, 172000, 186000, 198000, 204000, 209000};
// Moments whose frames changed on purpose: a line shown then was placed by hand.
const std::vector<int> kPlacedByHand = {};
const char* const kRunOptions = "--windowed --size 240x180 --samples 0 --no-sound --step 1000";

fs::path makeRunFolder() {
    const fs::path folder = fs::current_path() / "run";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    for (const auto& entry : fs::directory_iterator(data)) fs::create_symlink(entry.path(), folder / "data" / entry.path().filename());
    return folder;
}

int runProgram(const fs::path& folder, const fs::path& captures) {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() + " " +
                                kRunOptions + " --capture " + captures.string() + " --capture-times " +
                                captureTimesArgument(kTimes) + " > " + (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "time WxH digest" a line, in the order of kTimes.
std::vector<std::string> referenceDigests() {
    std::vector<std::string> lines;
    std::istringstream in(readFile(kReferences / "frames.txt"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(WordsFrames, TheShippedDataDrawsTheFramesTheCompiledWordsDrew) {
    const fs::path folder = makeRunFolder();
    const fs::path captures = folder / "captures";
    ASSERT_EQ(runProgram(folder, captures), 0) << readFile(folder / "output.txt");
    const std::vector<fs::path> files = capturedFrames(captures);
    ASSERT_EQ(files.size(), kTimes.size());

    std::vector<std::string> digests;
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        const DecodedPng got = readPng(files[i].string());
        ASSERT_TRUE(got.ok()) << files[i];
        digests.push_back(std::to_string(kTimes[i]) + " " + frameDigest(got));
    }
    if (std::getenv("WORDS_FRAMES_UPDATE")) {
        std::ofstream out(kReferences / "frames.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& line : digests) out << line << '\n';
    }
    const std::vector<std::string> expected = referenceDigests();
    ASSERT_EQ(expected.size(), kTimes.size()) << "missing reference digests";
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        const bool placed = std::find(kPlacedByHand.begin(), kPlacedByHand.end(), kTimes[i]) != kPlacedByHand.end();
        if (placed) {
            EXPECT_NE(digests[i], expected[i]) << "a line placed by hand should have moved in " << files[i];
        } else {
            EXPECT_EQ(digests[i], expected[i]) << "the frame is " << files[i];
        }
    }
}

}  // namespace
