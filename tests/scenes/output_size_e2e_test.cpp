// The shipped production's render targets follow the output size from the size it was designed
// for: at that size its frames are the very bytes that fixed targets give, and at half the size
// a frame looks like the designed one scaled down.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;

// Two moments with much on screen: snow and poem lines over the first picture, and the title
// fading. Feedback carries the frames before them into both.
const char* const kTimes = "27500,35000";
const char* const kStepped = "--samples 0 --no-sound --start 20000 --step 2500 --frames 8";
const char* const kDesignLine = "    designsize = 1280x720\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run folder with the shipped script, or the shipped script without its design size (the
// targets then keep their declared sizes). The runs are made before any test has a folder of its
// own, and CTest runs this suite's tests side by side, each process making the runs again: each
// process gets folders of its own, or the two would write into each other's captures.
fs::path makeRunFolder(const std::string& name, bool withDesignSize) {
    const fs::path folder = fs::current_path() / ("output_size." + std::to_string(::getpid())) / name;
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    std::string script = readFile(data / "script.txt");
    if (!withDesignSize) {
        const std::size_t line = script.find(kDesignLine);
        if (line != std::string::npos) script.erase(line, std::string(kDesignLine).size());
    }
    std::ofstream(folder / "data" / "script.txt", std::ios::binary) << script;
    for (const char* part : {"shaders", "graphics", "fonts", "audio"})
        fs::create_directory_symlink(data / part, folder / "data" / part);
    return folder;
}

struct Played {
    int exitCode = -1;
    std::string log;
    std::string output;
    std::vector<DecodedPng> frames;
};

Played play(const std::string& name, bool withDesignSize, const std::string& size) {
    const fs::path folder = makeRunFolder(name, withDesignSize);
    const fs::path captures = folder / "frames";
    const std::string command = std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + folder.string() +
                                " --windowed --size " + size + " " + kStepped + " --capture " + captures.string() +
                                " --capture-times " + kTimes + " > " + (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    Played run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = readFile(folder / "log.txt");
    run.output = readFile(folder / "output.txt");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(captures)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) run.frames.push_back(readPng(file.string()));
    return run;
}

// Luminance, 0 to 255, of a frame scaled down by a whole factor (each output pixel the mean of
// its block).
std::vector<double> luminance(const DecodedPng& frame, int factor) {
    const int width = frame.width / factor, height = frame.height / factor;
    std::vector<double> result(static_cast<std::size_t>(width) * height, 0.0);
    for (int y = 0; y < height * factor; ++y) {
        for (int x = 0; x < width * factor; ++x) {
            const auto rgb = frame.at(x, y);
            result[static_cast<std::size_t>(y / factor) * width + x / factor] +=
                (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) / (factor * factor);
        }
    }
    return result;
}

// Mean structural similarity of two luminance pictures of one size, over 8x8 windows.
double structuralSimilarity(const std::vector<double>& a, const std::vector<double>& b, int width, int height) {
    constexpr int kWindow = 8;
    const double c1 = std::pow(0.01 * 255, 2), c2 = std::pow(0.03 * 255, 2);
    double sum = 0;
    int windows = 0;
    for (int top = 0; top + kWindow <= height; top += kWindow / 2) {
        for (int left = 0; left + kWindow <= width; left += kWindow / 2) {
            double ma = 0, mb = 0;
            for (int y = top; y < top + kWindow; ++y)
                for (int x = left; x < left + kWindow; ++x) ma += a[y * width + x], mb += b[y * width + x];
            ma /= kWindow * kWindow;
            mb /= kWindow * kWindow;
            double va = 0, vb = 0, cov = 0;
            for (int y = top; y < top + kWindow; ++y) {
                for (int x = left; x < left + kWindow; ++x) {
                    const double da = a[y * width + x] - ma, db = b[y * width + x] - mb;
                    va += da * da, vb += db * db, cov += da * db;
                }
            }
            const int n = kWindow * kWindow - 1;
            va /= n, vb /= n, cov /= n;
            sum += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    }
    return sum / windows;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class OutputSize : public ::testing::Test {
protected:
    // The three runs are shared by the tests: each costs a start-up and a stepped stretch.
    static void SetUpTestSuite() {
        runs_ = new std::map<std::string, Played>{
            {"designed", play("designed", true, "1280x720")},
            {"fixed", play("fixed", false, "1280x720")},
            {"half", play("half", true, "640x360")},
        };
    }
    static void TearDownTestSuite() {
        delete runs_;
        runs_ = nullptr;
        std::error_code ignored;
        fs::remove_all(fs::current_path() / ("output_size." + std::to_string(::getpid())), ignored);
    }
    static const Played& run(const std::string& name) { return runs_->at(name); }

    static void expectPlayed(const Played& run, int width, int height) {
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.frames.size(), 2u) << run.output;
        for (const DecodedPng& frame : run.frames) {
            ASSERT_EQ(frame.width, width);
            ASSERT_EQ(frame.height, height);
        }
        EXPECT_FALSE(contains(run.log, "no suitable FBO")) << run.log;
        EXPECT_FALSE(contains(run.log, "GL_FRAMEBUFFER")) << run.log;
    }

private:
    static std::map<std::string, Played>* runs_;
};

std::map<std::string, Played>* OutputSize::runs_ = nullptr;

TEST_F(OutputSize, AtTheDesignedSizeTheFramesAreThoseOfFixedTargets) {
    const Played& designed = run("designed");
    const Played& fixed = run("fixed");
    expectPlayed(designed, 1280, 720);
    expectPlayed(fixed, 1280, 720);
    EXPECT_TRUE(contains(designed.log, "render targets follow the output: 1280x720 of the designed 1280x720"));
    EXPECT_FALSE(contains(fixed.log, "render targets follow the output"));
    for (std::size_t i = 0; i < designed.frames.size(); ++i)
        EXPECT_TRUE(designed.frames[i].rgb == fixed.frames[i].rgb) << "frame " << i << " differs";
}

TEST_F(OutputSize, AtHalfTheSizeAFrameLooksLikeTheDesignedOneScaledDown) {
    const Played& designed = run("designed");
    const Played& half = run("half");
    expectPlayed(designed, 1280, 720);
    expectPlayed(half, 640, 360);
    EXPECT_TRUE(contains(half.log, "render targets follow the output: 640x360 of the designed 1280x720"));
    EXPECT_TRUE(contains(half.log, "uploaded 61 textures"));
    for (std::size_t i = 0; i < half.frames.size(); ++i) {
        SCOPED_TRACE(i);
        const double similarity =
            structuralSimilarity(luminance(designed.frames[i], 2), luminance(half.frames[i], 1), 640, 360);
        // About 0.88 here (fixed targets at this size give about 0.9); a frame of another moment
        // gives less than 0.6.
        EXPECT_GT(similarity, 0.85);
    }
}

}  // namespace
