// The GUI in the running program on large windows, and the song's beats in stepped runs.
// At 1280x720, 1920x1080 and 2560x1440 the info window's text takes the same share of the
// window's height (the GUI grows with the window); a stepped run whose song has a cached
// analysis draws the beat lines in the spline editor from its first frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/binary_file.h"
#include "core/song_analysis_cache.h"
#include "support/input_script.h"
#include "support/program_run.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// The production's fonts (the GUI's among them) and the probe's blue scene for ten minutes.
void makeProduction(const std::string& config = "") {
    writeScript(script("endtime = 600000;\n" + config, "blue 0 600000\n"));
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(data / "fonts", "data/fonts");
    fs::create_symlink(data / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

std::vector<std::string> stepped(int width, int height, const std::string& captureTime) {
    return {"-C",      fs::current_path().string(),
            "--windowed", "--size",
            std::to_string(width) + "x" + std::to_string(height),
            "--samples", "0",
            "--no-sound", "--step",
            "10",      "--input",
            "input.txt", "--capture",
            "shots",   "--capture-times",
            captureTime};
}

DecodedPng onlyShot() {
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator("shots")) shots.push_back(entry.path());
    return shots.size() == 1 ? readPng(shots.front().string()) : DecodedPng{};
}

bool ink(const std::array<unsigned char, 3>& rgb) { return rgb[0] + rgb[1] + rgb[2] < 250; }

// Rows of the info window's inside (20, 35, 140 x 72 in the GUI's units, here `scale` pixels
// each) that hold a pixel of dark text: its five lines' height, in window pixels.
int textRows(const DecodedPng& frame, float scale) {
    const auto px = [scale](int units) { return static_cast<int>(std::lround(units * scale)); };
    int rows = 0;
    for (int y = px(37); y < px(105); ++y) {
        bool lit = false;
        for (int x = px(22); x < px(158) && !lit; ++x) lit = ink(frame.at(x, y));
        rows += lit ? 1 : 0;
    }
    return rows;
}

TEST(GuiScaleE2E, TextTakesTheSameShareOfTheWindowAt720And1080And1440) {
    ScratchFolder scratch;
    makeProduction();
    InputScript input;
    input.move(600, 20).tap("Tab").wait(300);
    const std::string shot = std::to_string(input.time());
    input.tap("Escape").save("input.txt");
    PrivateDisplay display("2560x1440x24");
    ASSERT_FALSE(display.name().empty());

    const struct {
        int width, height;
        float scale;
    } sizes[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {2560, 1440, 2.0f}};
    std::vector<double> shares;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        fs::remove_all("shots");
        ASSERT_EQ(run(probeProgram(), stepped(size.width, size.height, shot),
                      {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}}),
                  0)
            << readFile("stderr.txt");
        const DecodedPng frame = onlyShot();
        ASSERT_TRUE(frame.ok());
        ASSERT_EQ(frame.width, size.width);
        const int rows = textRows(frame, size.scale);
        EXPECT_GT(rows, 20) << "five lines of text";
        shares.push_back(static_cast<double>(rows) / size.height);
    }
    for (std::size_t i = 1; i < shares.size(); ++i) {
        EXPECT_NEAR(shares[i] / shares[0], 1.0, 0.1) << shares[0] << " at 720, " << shares[i];
    }
}

// The cached analysis of the song: a steady 120 bpm, a bar every four beats.
void cacheAnalysis(const std::string& song) {
    democore::SongAnalysis analysis;
    analysis.lengthMs = 60000;
    analysis.grid.bpm = 120.0;
    analysis.placeBeats();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(democore::readFileBytes(song, bytes));
    writeFile(democore::analysisCachePath(song), democore::analysisText(analysis, democore::songFingerprint(bytes)));
}

// Pixels of the bar lines' deep green in the editor's band.
int barLinePixels(const DecodedPng& frame) {
    int count = 0;
    for (int y = 150; y < 450; ++y) {
        for (int x = 200; x < 560; ++x) {
            const auto rgb = frame.at(x, y);
            count += rgb[1] > rgb[0] + 50 && rgb[1] > rgb[2] + 30 ? 1 : 0;
        }
    }
    return count;
}

TEST(GuiScaleE2E, AStepRunDrawsTheBeatsOfACachedAnalysisAndAnalysesNothing) {
    ScratchFolder scratch;
    makeProduction("song = vantrelle.ogg\n");
    fs::create_directories("data/audio");
    fs::create_symlink(fs::path(ENGINE_SOURCE_DIR) / "data" / "audio" / "vantrelle.ogg", "data/audio/vantrelle.ogg");
    InputScript input;
    input.move(700, 20).tap("Tab").chord("LeftControl", "2").wait(200);
    const std::string shot = std::to_string(input.time());
    input.tap("Escape").save("input.txt");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    const auto runOnce = [&] {
        fs::remove_all("shots");
        EXPECT_EQ(run(probeProgram(), stepped(800, 600, shot),
                      {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}}),
                  0)
            << readFile("stderr.txt");
        return onlyShot();
    };

    const DecodedPng uncached = runOnce();
    ASSERT_TRUE(uncached.ok());
    EXPECT_EQ(barLinePixels(uncached), 0) << "no analysis: a stepped run does not make one";
    EXPECT_FALSE(fs::exists("data/audio/vantrelle.ogg.analysis"));

    cacheAnalysis("data/audio/vantrelle.ogg");
    const DecodedPng cached = runOnce();
    ASSERT_TRUE(cached.ok());
    // Bars every 2 s at 8 ms a pixel: 250 pixels apart, a line or two across the band's height.
    EXPECT_GT(barLinePixels(cached), 250);
    EXPECT_TRUE(logContains("read from data/audio/vantrelle.ogg.analysis"));
}

}  // namespace
