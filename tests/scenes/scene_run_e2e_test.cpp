// The whole program, run through its command line: the shipped production from its first
// frame to its end, a test production squeezed into 600 frames with every resource declared,
// and a script that declares nothing the scene needs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> logMessages(const fs::path& path) {
    std::vector<std::string> messages;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) messages.push_back(line.size() > 24 ? line.substr(24) : "");
    return messages;
}

// A run folder with the given script and the production's shaders, pictures and fonts.
fs::path makeRunFolder(const std::string& name, const std::string& script) {
    const fs::path folder = fs::current_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data" / "script.txt", std::ios::binary) << script;
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    for (const char* part : {"shaders", "graphics", "fonts", "audio"})
        fs::create_directory_symlink(data / part, folder / "data" / part);
    return folder;
}

std::vector<DecodedPng> capturedFrames(const fs::path& captures) {
    // File names count up with time.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(captures)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<DecodedPng> frames;
    for (const fs::path& file : files) frames.push_back(readPng(file.string()));
    return frames;
}

int runProgram(const fs::path& folder, const std::string& options) {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() +
                                " --windowed --size 320x240 --samples 0 " + options + " > " +
                                (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Lines that report something wrong: missing resources, GL and framebuffer errors, script
// errors, stack misuse.
bool isErrorLine(const std::string& line) {
    static const char* const kMarkers[] = {"Cannot find",    "can't find", "does not exist", "parse error",
                                           "error",          "Error",      "stack",          "failed",
                                           "GL_FRAMEBUFFER", "Cannot",     "cannot",         "not bound",
                                           "trying to",      "Trying to",  "no suitable",    "can't load"};
    for (const char* marker : kMarkers) {
        if (contains(line, marker)) return true;
    }
    return false;
}

// A log's lines with its count lines ("(the last N lines repeated K times)", or "... K times so
// far" while the fold went on) replaced by the lines they stand for.
std::vector<std::string> unfolded(const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    long long told = 0;  // blocks of the current fold already put back
    for (const std::string& line : messages) {
        const std::size_t repeated = line.find("repeated ");
        if (line.rfind("(", 0) != 0 || repeated == std::string::npos) {
            lines.push_back(line);
            told = 0;
            continue;
        }
        const std::size_t period = line.rfind("(the last ", 0) == 0 ? std::stoul(line.substr(10)) : 1;
        const long long count = std::atoll(line.c_str() + repeated + 9);
        const std::vector<std::string> block(lines.end() - static_cast<long>(std::min(period, lines.size())), lines.end());
        for (long long i = told; i < count; ++i) lines.insert(lines.end(), block.begin(), block.end());
        told = contains(line, " so far)") ? count : 0;
    }
    return lines;
}

long long brightness(const DecodedPng& frame) {
    long long sum = 0;
    for (unsigned char c : frame.rgb) sum += c;
    return sum;
}

// The production as shipped, with its music, stepped a quarter second a frame from the first
// frame to the end time. Every resource it names must be there and every line of its script
// must parse: the only complaints allowed are about the machine, not the production.
TEST(SceneRun, TheShippedProductionPlaysToItsEndWithoutErrors) {
    const fs::path folder = makeRunFolder("shipped", "");
    fs::remove(folder / "data" / "script.txt");
    fs::create_symlink(fs::path(ENGINE_SOURCE_DIR) / "data" / "script.txt", folder / "data" / "script.txt");
    const fs::path captures = folder / "frames";
    ASSERT_EQ(runProgram(folder, "--step 250 --capture " + captures.string() +
                                     " --capture-times 1000,20000,66000,138000,190000,230000"),
              0)
        << readFile(folder / "output.txt");

    const std::vector<std::string> messages = logMessages(folder / "log.txt");
    // Machines without a sound card play through SDL's silent driver and say why.
    const std::string expectedStart = "no audio device could be opened (";
    std::vector<std::string> errors;
    for (const std::string& line : messages) {
        if (isErrorLine(line) && line.rfind(expectedStart, 0) != 0) errors.push_back(line);
    }
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "demo stopped!"), messages.end());
    EXPECT_EQ(messages.back(), "demo quitting..");

    // The last capture time lies past the end: that frame is never drawn.
    const std::vector<DecodedPng> frames = capturedFrames(captures);
    ASSERT_EQ(frames.size(), 5u);
    for (const DecodedPng& frame : frames) ASSERT_TRUE(frame.ok());
    const long long pixelCount = 320LL * 240 * 3;
    // The first second is still dark: the first picture fades in from black.
    EXPECT_LT(brightness(frames[0]), brightness(frames[1]));
    // Snow over the pictures, the sun, the hand, the farewell: wintry frames in evening light
    // (the pictures are dim where the poem passes), far from the black of the fade, each
    // different from the one before.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_GT(brightness(frames[i]), pixelCount * 60) << "frame " << i;
        EXPECT_NE(frames[i].rgb, frames[i - 1].rgb) << "frame " << i;
    }
}

TEST(SceneRun, SixHundredFramesOfTheFullProductionWithoutErrors) {
    const fs::path folder = makeRunFolder("full", readFile(std::string(TEST_FIXTURES_DIR) + "/scene/script.txt"));
    const fs::path captures = folder / "frames";
    ASSERT_EQ(runProgram(folder, "--no-sound --step 20 --frames 600 --capture " + captures.string() +
                                     " --capture-times 100,3000,6000,9000,11800"),
              0)
        << readFile(folder / "output.txt");

    // The test production has no music, and says so once.
    const std::string expected = "Cannot load sound stream data/audio/";
    std::vector<std::string> errors;
    for (const std::string& line : logMessages(folder / "log.txt")) {
        if (isErrorLine(line) && line != expected) errors.push_back(line);
    }
    EXPECT_TRUE(errors.empty()) << errors.size() << " error lines, the first: " << errors.front();

    const std::vector<DecodedPng> frames = capturedFrames(captures);
    ASSERT_EQ(frames.size(), 5u);
    for (const DecodedPng& frame : frames) ASSERT_TRUE(frame.ok());

    // Pictures, particles and text in the middle of the run; each moment looks different.
    const long long pixelCount = 320LL * 240 * 3;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(brightness(frames[i]), pixelCount * 8) << "frame " << i;
        EXPECT_NE(frames[i].rgb, frames[i - 1].rgb) << "frame " << i;
    }
    // The global fade has ended: black.
    EXPECT_EQ(brightness(frames[4]), 0);
}

TEST(SceneRun, AScriptThatDeclaresNothingStillRunsAndSaysWhatIsMissing) {
    const std::string script =
        "democonfig\n{\n    sound = false\n    developermode = false\n    endtime = 20000\n}\n"
        "timeline\n{\n    velmora 0 20000\n}\n";
    const fs::path folder = makeRunFolder("bare", script);
    ASSERT_EQ(runProgram(folder, "--no-sound --step 20 --frames 60"), 0) << readFile(folder / "output.txt");

    const std::string log = readFile(folder / "log.txt");
    for (const char* missing :
         {"Cannot find event globalfadeout!", "Cannot find event snow!", "Cannot find triggers feedcolor!",
          "trying to get int \"randomseed\" from params though it doesn't exist!",
          "TextureManager::bindTextureFBO - can't find image postprocess_1024"}) {
        EXPECT_TRUE(contains(log, missing)) << missing;
    }
    // The missing targets are reported every frame, not once: the frames kept being drawn. The log
    // folds the frames' identical blocks of lines into count lines; unfolded again, every frame's
    // report is there, however often a slow run made the fold write what it held.
    const std::vector<std::string> written = logMessages(folder / "log.txt");
    const std::vector<std::string> lines = unfolded(written);
    const auto misses = std::count(lines.begin(), lines.end(), "TextureManager::bindTextureFBO - can't find image taustaflowmap");
    EXPECT_GE(misses, 55);
    EXPECT_LT(written.size() * 2, lines.size());
}

}  // namespace
