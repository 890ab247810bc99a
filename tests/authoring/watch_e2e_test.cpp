// Live authoring in the running program, on a private X server: a script saved while the
// production plays changes the next frames without a key press, a mistake saved is drawn over
// the frame, --no-watch leaves saves alone, and a slider moved in the parameter view (by a
// replayed session) is saved into the script with the rest of the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/input_script.h"
#include "support/program_run.h"
#include "support/replaced_text.h"
#include "support/png_reader.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ENGINE_SOURCE_DIR) / "data";

// Saved as editors do: a new file renamed over the old one.
void saveScript(const std::string& text) {
    writeFile("data/script.txt.new", text);
    fs::rename("data/script.txt.new", "data/script.txt");
}

// The production's fonts, for the debug text and the GUI, beside a probe script.
void makeProbeProduction(const std::string& scriptText) {
    fs::remove_all("data");
    writeScript(scriptText);
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(kData / "fonts", "data/fonts");
    fs::create_symlink(kData / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

std::size_t count(const std::string& folder) {
    if (!fs::exists(folder)) return 0;
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Waits until the folder holds n more captured frames; returns a frame drawn after the wait began
// (the one before the newest, which may still be being written).
DecodedPng frameAfter(std::size_t more) {
    const std::size_t target = count("shots") + more;
    for (int i = 0; i < 2400 && count("shots") < target; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char name[64];
    std::snprintf(name, sizeof name, "shots/frame_%06zu.png", count("shots") - 2);
    return readPng(name);
}

// The probe logs a draw line every frame: waits for n more.
void waitFrames(std::size_t more) {
    const std::size_t target = draws(logMessages()).size() + more;
    for (int i = 0; i < 1200 && draws(logMessages()).size() < target; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

double meanBrightness(const DecodedPng& frame) {
    double sum = 0.0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const auto p = frame.at(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    }
    return sum / (frame.width * frame.height);
}

// Text of the debug font: near-white pixels at the top left, where the probe's scenes have none.
int whitePixelsTopLeft(const DecodedPng& frame) {
    int white = 0;
    for (int y = 0; y < 60 && y < frame.height; ++y) {
        for (int x = 0; x < 240 && x < frame.width; ++x) {
            const auto p = frame.at(x, y);
            white += p[0] > 180 && p[1] > 180 && p[2] > 180;
        }
    }
    return white;
}

// Pure red pixels: Vantrelle's pictures, snow and glow have none, so red text stands out.
struct RedArea {
    int pixels = 0;
    int left = 1 << 20, right = -1;
    int width() const { return right < left ? 0 : right - left + 1; }
};

RedArea redArea(const DecodedPng& frame) {
    RedArea area;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const auto p = frame.at(x, y);
            if (p[0] < 120 || p[1] * 2 > p[0] || p[2] * 2 > p[0]) continue;
            ++area.pixels;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
        }
    }
    return area;
}

// The shipped script with one more line of text, large and red, in the middle of the frame.
std::string withRedLine(const std::string& line) {
    std::string text = readFile((kData / "script.txt").string());
    const std::string credits = "thank you for watching\n";
    const std::size_t at = text.find(credits);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.insert(at + credits.size(), "    colour = 1 0 0\n    size = 0.008\n    " + line + " @ -0.6 0 4.5\n");
    return text;
}

// A production folder holding the script beside the shipped data.
void makeShippedProduction(const std::string& scriptText) {
    fs::remove_all("data");
    fs::remove_all("shots");
    fs::create_directories("data");
    writeFile("data/script.txt", scriptText);
    for (const char* part : {"shaders", "graphics", "fonts", "audio"})
        fs::create_directory_symlink(kData / part, fs::path("data") / part);
}

std::vector<std::string> probeArgs(const std::string& size, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"-C",        fs::current_path().string(), "--windowed", "--size", size, "--samples", "0",
                                  "--no-sound", "--step",                    "1"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

TEST(WatchE2E, AVelmoraParameterSavedWhileRunningChangesTheFrameWithoutAKey) {
    fs::remove_all("data");
    fs::remove_all("shots");
    fs::create_directories("data");
    const std::string original = readFile((kData / "script.txt").string());
    writeFile("data/script.txt", original);
    for (const char* part : {"shaders", "graphics", "fonts", "audio"}) fs::create_directory_symlink(kData / part, fs::path("data") / part);

    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    // Six seconds in, the first picture fills the frame.
    Child child(realProgram(),
                {"-C", fs::current_path().string(), "--windowed", "--size", "320x240", "--samples", "0", "--no-sound",
                 "--start", "6000", "--step", "20", "--capture", "shots"},
                {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    const DecodedPng before = frameAfter(3);
    ASSERT_TRUE(before.ok());
    EXPECT_TRUE(logContains("watching data/script.txt and data/shaders/ for changes"));

    // The picture moved far out of view.
    saveScript(replaced(original, "vector3 pic1offset = 0 0 0", "vector3 pic1offset = 0 40 0"));
    ASSERT_TRUE(waitForLog("reloading after changes to data/script.txt", std::chrono::seconds(120)));
    const DecodedPng after = frameAfter(3);
    ASSERT_TRUE(after.ok());
    focusDemoWindow(display);
    xdotool(display, "key Escape");
    EXPECT_EQ(child.wait(std::chrono::seconds(120)), 0);

    EXPECT_GT(meanBrightness(before), 80.0);
    EXPECT_LT(meanBrightness(after), 40.0);
}

TEST(WatchE2E, AMistakeSavedWhileRunningIsDrawnOverTheFrameAndNoWatchLeavesSavesAlone) {
    const std::string good = script("endtime = 600000;\n", "blue 0 600000\n") + "namespace probe\n{\n\tfloat x = 1\n}\n";
    makeProbeProduction(good);
    fs::remove_all("shots");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    {
        Child child(probeProgram(), probeArgs("320x240", {"--capture", "shots"}),
                    {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
        const DecodedPng clean = frameAfter(3);
        saveScript(replaced(good, "float x = 1", "float x = one"));
        ASSERT_TRUE(waitForLog("reloading after changes to data/script.txt"));
        const DecodedPng reported = frameAfter(3);
        focusDemoWindow(display);
        xdotool(display, "key Escape");
        EXPECT_EQ(child.wait(), 0);
        ASSERT_TRUE(clean.ok());
        ASSERT_TRUE(reported.ok());
        EXPECT_EQ(whitePixelsTopLeft(clean), 0);
        EXPECT_GT(whitePixelsTopLeft(reported), 50);
        EXPECT_TRUE(logContains(") : cannot parse float"));
    }
    {
        saveScript(good);
        Child child(probeProgram(), probeArgs("320x240", {"--no-watch"}),
                    {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
        ASSERT_TRUE(waitForLog("probe blue draw"));
        saveScript(replaced(good, "float x = 1", "float x = 2"));
        waitFrames(20);
        focusDemoWindow(display);
        xdotool(display, "key Escape");
        EXPECT_EQ(child.wait(), 0);
        EXPECT_FALSE(logContains("watching data/script.txt"));
        EXPECT_FALSE(logContains("reloading after changes"));
    }
}

TEST(WatchE2E, ASliderMovedInTheParameterViewIsSavedIntoTheScript) {
    const std::string original = script("endtime = 600000;\n", "blue 0 600000\n") +
                                 "; the probe's tuning\nnamespace probe\n{\n"
                                 "\tfloat glow = 0.5   ; how bright\n"
                                 "    int   count =  3\n"
                                 "}\n";
    makeProbeProduction(original);
    // Replayed in a stepped run: Tab, Ctrl + 3, then on 800 × 600 the parameter window is at
    // (180, 35), 410 wide; with the GUI font's rows of 15 pixels the first row (the float) is at
    // y 60 to 75, its slider from x 348 to 585 over the range 0 to 1. Pressed three quarters
    // along and held for a few frames; then "save", at the window's top right.
    InputScript input;
    input.tap("Tab").chord("LeftControl", "3");
    input.move(526, 67).event("button down 1").wait(60).event("button up 1");
    input.click(575, 46).wait(200).tap("Escape");
    input.save("input.txt");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    // The later --step wins: ten milliseconds a frame.
    EXPECT_EQ(run(probeProgram(), probeArgs("800x600", {"--input", "input.txt", "--step", "10"}),
                  {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}}),
              0);
    ASSERT_TRUE(logContains("saved 1 value to data/script.txt"));

    const std::string text = readFile("data/script.txt");
    const std::size_t at = text.find("\tfloat glow = ");
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t valueStart = at + std::string("\tfloat glow = ").size();
    const std::size_t valueEnd = text.find(' ', valueStart);
    const float value = std::stof(text.substr(valueStart, valueEnd - valueStart));
    EXPECT_NEAR(value, 0.75f, 0.05f);
    EXPECT_EQ(text, replaced(original, "float glow = 0.5", "float glow = " + text.substr(valueStart, valueEnd - valueStart)));
}

// The words moved in the data: at its new time and with its new words, and no longer at its old
// time, in a fresh start and after a save while the program runs.
TEST(WatchE2E, ALineOfTextChangedInTheScriptIsDrawnAtItsNewTimeWithItsNewWords) {
    const std::string before = withRedLine("line 30000 60000 a long red line");
    const std::string after = withRedLine("line 79000 60000 ice");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    const std::map<std::string, std::string> env{{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}};
    // A fresh start at one moment: 2.5 s of frames up to it, so the line has faded in.
    auto frameAt = [&](const std::string& scriptText, int t) {
        makeShippedProduction(scriptText);
        const std::vector<std::string> args{"-C",      fs::current_path().string(), "--windowed", "--size", "320x180",
                                            "--samples", "0", "--no-sound", "--start", std::to_string(t - 2500),
                                            "--step",  "50", "--frames", "51", "--capture", "shots",
                                            "--capture-times", std::to_string(t)};
        EXPECT_EQ(run(realProgram(), args, env), 0) << readFile("log.txt");
        return redArea(readPng("shots/frame_000050.png"));
    };
    const RedArea oldWords = frameAt(before, 40000);
    const RedArea movedAway = frameAt(after, 40000);
    const RedArea newWords = frameAt(after, 85000);
    EXPECT_GT(oldWords.pixels, 100);
    EXPECT_EQ(movedAway.pixels, 0);
    EXPECT_GT(newWords.pixels, 20);
    EXPECT_LT(newWords.width() * 2, oldWords.width()) << "\"ice\" is far shorter than \"a long red line\"";

    // Running: saved while the old line shows, it is gone at once; J (to 80000) finds it there.
    makeShippedProduction(before);
    Child child(realProgram(),
                {"-C", fs::current_path().string(), "--windowed", "--size", "320x180", "--samples", "0", "--no-sound",
                 "--start", "38000", "--step", "20", "--capture", "shots"},
                env);
    ASSERT_GT(redArea(frameAfter(150)).pixels, 100);  // three seconds in: fully there
    saveScript(after);
    ASSERT_TRUE(waitForLog("reloading after changes to data/script.txt", std::chrono::seconds(120)));
    // The colour flow's trail of the old words fades within about 65 frames.
    EXPECT_EQ(redArea(frameAfter(100)).pixels, 0);
    focusDemoWindow(display);
    xdotool(display, "key j");
    EXPECT_GT(redArea(frameAfter(200)).pixels, 20);
    focusDemoWindow(display);
    xdotool(display, "key Escape");
    EXPECT_EQ(child.wait(std::chrono::seconds(120)), 0);
}
