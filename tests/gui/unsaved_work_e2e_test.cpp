// The author's unsaved work in the running program, on a private X server driven with xdotool:
// a slider moved in the parameter view stays moved over the reload a shader save causes and is
// then saved into the script; what is left unsaved when Escape ends the run goes to
// data/script.txt.unsaved, and a spline edited when the end time comes to its recovery file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/program_run.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ENGINE_SOURCE_DIR) / "data";

// The probe's blue scene for ten minutes, the production's fonts for the GUI, one shader pair.
void makeProduction(const std::string& config, const std::string& more) {
    writeScript(script(config, "blue 0 600000\n") + more);
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(kData / "fonts", "data/fonts");
    fs::create_symlink(kData / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
    writeFile("data/shaders/flat.vs", "void main() { gl_Position = ftransform(); }\n");
    writeFile("data/shaders/flat.fs", "void main() { gl_FragColor = vec4(1.0); }\n");
}

std::size_t drawCount() { return draws(logMessages()).size(); }

// The probe logs a draw line every frame: waits for n more, so that input sent before is seen.
void waitFrames(std::size_t more) {
    const std::size_t target = drawCount() + more;
    for (int i = 0; i < 1200 && drawCount() < target; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

// The pointer moved there and seen, then the button held across frames and let go.
void clickAt(const PrivateDisplay& display, int x, int y) {
    xdotool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y));
    waitFrames(2);
    xdotool(display, "mousedown 1");
    waitFrames(3);
    xdotool(display, "mouseup 1");
    waitFrames(2);
}

void showView(const PrivateDisplay& display, const std::string& digit) {
    ASSERT_TRUE(waitForLog("probe blue draw"));
    focusDemoWindow(display);
    xdotool(display, "mousemove 790 590");
    xdotool(display, "key Tab");
    waitFrames(3);
    xdotool(display, "keydown ctrl keydown " + digit);
    waitFrames(3);
    xdotool(display, "keyup " + digit + " keyup ctrl");
    waitFrames(2);
}

std::vector<std::string> programArgs() {
    return {"-C",        fs::current_path().string(), "--windowed", "--size", "800x600", "--samples", "0",
            "--no-sound", "--step",                    "1"};
}

// The value on the line "\tfloat glow = <value>   ; how bright" of a script text.
float glowIn(const std::string& text) {
    const std::string start = "\tfloat glow = ";
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return -1.0f;
    return std::stof(text.substr(at + start.size()));
}

TEST(UnsavedWorkE2E, ASliderStaysMovedOverAReloadIsSavedAndWhatIsLeftIsKeptAtEscape) {
    ScratchFolder scratch;
    const std::string tuning = "; the probe's tuning\nnamespace probe\n{\n\tfloat glow = 0.5   ; how bright\n}\n";
    makeProduction("endtime = 600000;\n", tuning);
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(), programArgs(), {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    showView(display, "3");

    // On 800 x 600 the parameter window's first row (the float) has its key button at x 347 to
    // 377 and its slider from x 382 to 585 over 0 to 1, at y 60 to 75; "save" is at the window's
    // top right.
    clickAt(display, 534, 67);  // three quarters along
    // A shader saved in an editor: the watch reloads the script and the shaders.
    writeFile("data/shaders/flat.fs.new", "void main() { gl_FragColor = vec4(0.5); }\n");
    fs::rename("data/shaders/flat.fs.new", "data/shaders/flat.fs");
    ASSERT_TRUE(waitForLog("kept 1 unsaved parameter change over the values read from data/script.txt"));
    waitFrames(2);
    const auto loads = [] {
        const auto messages = logMessages();
        return std::count(messages.begin(), messages.end(), "Parsing done!");
    };
    const auto loadsBeforeSave = loads();
    clickAt(display, 575, 46);
    ASSERT_TRUE(waitForLog("saved 1 value to data/script.txt"));
    // The watch sees the saved script and reads it again; a slider held while that happens
    // would be held across the reload, so the next move waits for it.
    for (int i = 0; i < 1200 && loads() == loadsBeforeSave; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_GT(loads(), loadsBeforeSave);
    waitFrames(2);
    const std::string saved = readFile("data/script.txt");
    EXPECT_NEAR(glowIn(saved), 0.75f, 0.05f) << saved;

    // Moved again, not saved, and the run ends.
    clickAt(display, 382, 67);
    xdotool(display, "key Escape");
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(readFile("data/script.txt"), saved) << "the script itself is not touched at the end";
    const std::string kept = readFile("data/script.txt.unsaved");
    EXPECT_NEAR(glowIn(kept), 0.0f, 0.05f) << kept;
    const std::size_t line = saved.find("\tfloat glow = ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(kept.substr(0, line), saved.substr(0, line)) << "the rest of the script as it was";
    const std::string message = "unsaved parameter changes written to data/script.txt.unsaved";
    EXPECT_TRUE(logContains(message));
    EXPECT_NE(readFile("stderr.txt").find(message), std::string::npos);
    EXPECT_FALSE(fs::exists("data/splines")) << "no spline was edited";
}

TEST(UnsavedWorkE2E, ASplineEditedWhenTheEndTimeComesIsKeptAndNothingElse) {
    ScratchFolder scratch;
    // J jumps past the end: the run ends by its end time.
    makeProduction("endtime = 600000;\njumptime = 700000;\n", "");
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(), programArgs(), {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    showView(display, "2");
    clickAt(display, 450, 250);  // in "add points" mode
    ASSERT_TRUE(waitForLog("added point time "));
    xdotool(display, "key j");
    ASSERT_EQ(child.wait(), 0);

    const std::string kept = readFile("data/splines/testispline.unsaved.txt");
    EXPECT_EQ(kept.rfind("name = testispline\npoints = 1\n", 0), 0u) << kept;
    EXPECT_NE(kept.find("controlpoint 0 = "), std::string::npos) << kept;
    EXPECT_FALSE(fs::exists("data/splines/testispline.txt")) << "only the recovery file";
    EXPECT_FALSE(fs::exists("data/script.txt.unsaved")) << "no parameter was changed";
    const std::string message = "unsaved spline changes written to data/splines/testispline.unsaved.txt";
    EXPECT_TRUE(logContains(message));
    EXPECT_NE(readFile("stderr.txt").find(message), std::string::npos);
}

}  // namespace
