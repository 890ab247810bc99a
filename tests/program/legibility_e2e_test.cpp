// Every line of the poem must read against the pictures it crosses. The production is played
// stepped twice, as shipped and with the text's font missing (the scene then draws no text and
// nothing else changes), and captured at each line's moment of full visibility; the text's
// pixels are where the two captures differ most.
//
// The test command runs it at 640x360. LEGIBILITY_SIZE=1280x720 runs it at another size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "support/text_contrast.h"
#include "core/inert_production.h"
#include "script/script_loader.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLeastContrast = 3.0;
// Every moment falls on a multiple of this step, so each capture shows its line at full strength.
constexpr int kStepMs = 100;
constexpr const char* kTextFont = "traveling.fnt";

struct Moment {
    int time;  // ms: two seconds after the line starts, when its fade-in is complete
    std::string text;
};

// The shipped script's lines, each when its fade-in is complete.
std::vector<Moment> moments() {
    democore::InertProduction production(democore::kDemoProduction);
    democore::ScriptLoader().load(std::string(ENGINE_SOURCE_DIR) + "/data/script.txt", production);
    std::vector<Moment> list;
    for (const democore::TextLine& line : democore::LoadedScript::latest().textLines)
        list.push_back({line.start + line.look.fadeMs, line.words});
    std::sort(list.begin(), list.end(), [](const Moment& a, const Moment& b) { return a.time < b.time; });
    return list;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A production folder that shares the shipped data; without text, the fonts folder lacks the
// text font's description.
fs::path makeRunFolder(const std::string& name, bool withText) {
    const fs::path folder = fs::current_path() / name;
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    for (const char* part : {"script.txt", "shaders", "graphics", "audio", "splines"})
        fs::create_symlink(data / part, folder / "data" / part);
    if (withText) {
        fs::create_directory_symlink(data / "fonts", folder / "data" / "fonts");
    } else {
        fs::create_directories(folder / "data" / "fonts");
        for (const auto& entry : fs::directory_iterator(data / "fonts")) {
            if (entry.path().filename() != kTextFont)
                fs::create_symlink(entry.path(), folder / "data" / "fonts" / entry.path().filename());
        }
    }
    return folder;
}

int runProduction(const fs::path& folder, const std::string& size, const std::string& times) {
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() +
                                " --windowed --size " + size + " --samples 0 --step " + std::to_string(kStepMs) +
                                " --capture " + (folder / "frames").string() + " --capture-times " + times + " > " +
                                (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Captured file names count up with time.
std::vector<fs::path> capturedFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string sizeUnderTest() {
    const char* size = std::getenv("LEGIBILITY_SIZE");
    return size && *size ? size : "640x360";
}

TEST(Legibility, EveryLineStandsOutFromThePicturesAtItsFullStrength) {
#ifdef LEGIBILITY_MEASURE_ONLY
    GTEST_SKIP() << "two whole runs of the production are too slow in this build";
#endif
    const std::vector<Moment> list = moments();
    std::string times;
    for (const Moment& moment : list) {
        ASSERT_EQ(moment.time % kStepMs, 0) << moment.text;
        times += (times.empty() ? "" : ",") + std::to_string(moment.time);
    }
    const std::string size = sizeUnderTest();
    const fs::path shipped = makeRunFolder("shipped", true);
    const fs::path withoutText = makeRunFolder("without_text", false);
    // The two runs are independent: side by side they take the time of one.
    auto first = std::async(std::launch::async, runProduction, shipped, size, times);
    auto second = std::async(std::launch::async, runProduction, withoutText, size, times);
    ASSERT_EQ(first.get(), 0) << readFile(shipped / "output.txt");
    ASSERT_EQ(second.get(), 0) << readFile(withoutText / "output.txt");
    // The font really was missing in one run and there in the other.
    const std::string missing = "Cannot find font traveling!";
    ASSERT_NE(readFile(withoutText / "log.txt").find(missing), std::string::npos);
    ASSERT_EQ(readFile(shipped / "log.txt").find(missing), std::string::npos);

    const std::vector<fs::path> drawn = capturedFiles(shipped / "frames");
    const std::vector<fs::path> bare = capturedFiles(withoutText / "frames");
    ASSERT_EQ(drawn.size(), list.size());
    ASSERT_EQ(bare.size(), list.size());

    double least = 1e9;
    std::string report = "contrast of each line at " + size + " (time ms, ratio, text pixels, line):\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const legibility::TextContrast contrast =
            legibility::textContrast(readPng(drawn[i].string()), readPng(bare[i].string()));
        char row[160];
        std::snprintf(row, sizeof row, "%7d  %5.2f  %5d  %s\n", list[i].time, contrast.ratio, contrast.pixels,
                      list[i].text.c_str());
        report += row;
        least = std::min(least, contrast.ratio);
        EXPECT_GE(contrast.ratio, kLeastContrast)
            << "\"" << list[i].text << "\" at " << list[i].time << " ms: text luminance " << contrast.withText
            << " over " << contrast.withoutText << " (" << contrast.pixels << " pixels)";
    }
    std::printf("%sleast contrast: %.2f\n", report.c_str(), least);
}

}  // namespace
