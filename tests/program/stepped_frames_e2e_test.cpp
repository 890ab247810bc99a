// The shipped production, run with a fixed step, must draw exactly the frames and write the
// same picture and texture log lines it did before start-up was made faster and leaner: the references in
// tests/support/fixtures/startup_frames/ (digests of the frames' bytes) were captured from the engine that decoded on one thread, kept
// every picture's pixels and filled render targets from zeroed CPU buffers.
//
// When the production's look changes on purpose (its script, shaders or pictures), capture new
// references by running this test with STARTUP_FRAMES_UPDATE=1 and commit them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frame_digest.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReferences = fs::path(TEST_FIXTURES_DIR) / "startup_frames";
// Times spread over the first two thirds of the production: title card, snow and poem, second
// picture, the hush, the hand. Feedback trails carry every earlier frame into these.
const std::vector<int> kTimes = {0, 25000, 60000, 110000, 135000};
const char* const kRunOptions = "--windowed --size 240x180 --samples 0 --no-sound --step 5000 --frames 28";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines about pictures and textures, the ones start-up itself writes: failures, the upload
// report and the exit report of unused textures. Other parts of the log change for reasons of
// their own.
bool aboutPictures(const std::string& message) {
    for (const char* start : {"loading image ", "non-image file ", "uploading textures", "uploaded ",
                              "cannot upload texture ", "  unused texture: ", "starting demo now!"}) {
        if (message.rfind(start, 0) == 0) return true;
    }
    return false;
}

// Those lines of a log, with time stamps (when the log has them) removed.
std::vector<std::string> pictureLines(const std::string& text, bool stamped) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string message = !stamped ? line : line.size() > 24 ? line.substr(24) : "";
        if (aboutPictures(message)) lines.push_back(message);
    }
    return lines;
}

fs::path makeRunFolder() {
    const fs::path folder = fs::current_path() / "run";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::copy_file(kReferences / "script.txt", folder / "data" / "script.txt");
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    for (const char* part : {"shaders", "graphics", "fonts", "audio"})
        fs::create_directory_symlink(data / part, folder / "data" / part);
    return folder;
}

int runProgram(const fs::path& folder, const fs::path& captures) {
    const std::string times = captureTimesArgument(kTimes);
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() + " " +
                                kRunOptions + " --capture " + captures.string() + " --capture-times " + times + " > " +
                                (folder / "output.txt").string() + " 2>&1";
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

TEST(SteppedFrames, MatchTheReferenceFramesAndLogByteForByte) {
    const fs::path folder = makeRunFolder();
    const fs::path captures = folder / "captures";
    ASSERT_EQ(runProgram(folder, captures), 0) << readFile(folder / "output.txt");
    const std::vector<fs::path> files = capturedFrames(captures);
    ASSERT_EQ(files.size(), kTimes.size());

    const bool update = std::getenv("STARTUP_FRAMES_UPDATE") != nullptr;
    std::vector<std::string> digests;
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        const DecodedPng got = readPng(files[i].string());
        ASSERT_TRUE(got.ok()) << files[i];
        digests.push_back(std::to_string(kTimes[i]) + " " + frameDigest(got));
    }
    if (update) {
        std::ofstream out(kReferences / "frames.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& line : digests) out << line << '\n';
    }
    const std::vector<std::string> expectedDigests = referenceDigests();
    ASSERT_EQ(expectedDigests.size(), kTimes.size()) << "missing reference digests";
    for (std::size_t i = 0; i < kTimes.size(); ++i)
        EXPECT_EQ(digests[i], expectedDigests[i]) << "the frame is " << files[i];

    const std::vector<std::string> log = pictureLines(readFile(folder / "log.txt"), true);
    if (update) {
        std::ofstream out(kReferences / "log.txt", std::ios::binary | std::ios::trunc);
        for (const std::string& line : log) out << line << '\n';
    }
    const std::vector<std::string> expected = pictureLines(readFile(kReferences / "log.txt"), false);
    ASSERT_GT(expected.size(), 3u);
    EXPECT_EQ(log, expected);
}

}  // namespace
