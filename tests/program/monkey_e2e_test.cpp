// The monkey: seeded random input for thousands of frames, replayed into the running program
// with the GUI over it. Keys (the developer keys among them, Escape not), clicks, drags, right
// drags and wheel turns anywhere in the window, in all three views and in the dialogs that the
// buttons open. The run must end by itself without a crash, a sanitizer report or a hang, and
// every file it saved must be whole and read back through the engine's own loaders.
//
// MONKEY_SEED and MONKEY_FRAMES run other seeds and lengths by hand; a failing seed leaves its
// input in the test's folder (monkey_input.txt), and --input replays it exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/demo_system.h"
#include "base/text_file.h"
#include "support/program_run.h"
#include "script/loaded_script.h"
#include "splines/spline.h"
#include "splines/spline_file.h"
#include "support/scratch_folder.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    return std::atoi(value);
}

// Two scenes, an event, a trigger list and a namespace with a parameter of every type, so the
// timeline strip and the parameter view have something to show and to save.
const char* const kScript =
    "democonfig\n{\nendtime = 1000000000;\njumptime = 5000;\n}\n"
    "timeline\n{\nblue 0 1000000000\nred 2000 9000 1\n}\n"
    "event flash\n{\ntime = 3000;\nlength = 2000;\n}\n"
    "trigger hits\n{\n1000 500\n4000 800\n}\n"
    "namespace probe\n{\n"
    "\tfloat glow = 0.5   ; how bright\n"
    "\tint count = 3\n"
    "\tvector3 offset = 1 2 3\n"
    "\tcolor3 tint = 0.2 0.4 0.6\n"
    "\tcolor4 fog = 0.1 0.2 0.3 0.4\n"
    "\tstring label = snow falls\n"
    "\tbool visible = true\n"
    "\tblendmode mix = gl_one\n"
    "\trange spread = 0.5 2\n"
    "}\n";

void makeProduction() {
    writeScript(kScript);
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    fs::create_directories("data/graphics");
    fs::create_directory_symlink(data / "fonts", "data/fonts");
    fs::create_symlink(data / "graphics" / "testi_0.png", "data/graphics/testi_0.png");
}

// Writes the monkey's input. Every line has the time 0 and its frame number: a recording made
// while time stood still, so the replay gives each frame's events a frame of its own whatever
// the monkey does to the clock (pause, seek, jump).
class Monkey {
public:
    Monkey(std::uint32_t seed, int frames) : random_(seed), frames_(frames) {}

    std::string input() {
        for (frame_ = 1; frame_ <= frames_; ++frame_) {
            if (frame_ == 2) tap("Tab");  // the GUI shown from the start
            step();
            // A line every frame keeps the frames apart; a move to where the pointer is
            // already is no event for the program.
            if (!wroteThisFrame_) emit("move " + std::to_string(x_) + " " + std::to_string(y_));
            wroteThisFrame_ = false;
        }
        return text_;
    }

private:
    void step() {
        if (leftHeld_ > 0 && --leftHeld_ == 0) emit("button up 1");
        if (rightHeld_ > 0 && --rightHeld_ == 0) emit("button up 3");
        if (keyHeld_ > 0 && --keyHeld_ == 0) emit("key up " + heldKey_);
        const int roll = pick(1000);
        if (roll < 300) {
            moveNear();
        } else if (roll < 340) {
            moveAnywhere();
        } else if (roll < 400 && leftHeld_ == 0) {
            click(1, leftHeld_);
        } else if (roll < 415 && rightHeld_ == 0) {
            click(3, rightHeld_);
        } else if (roll < 440) {
            const int notches = pick(7) - 3;
            if (notches != 0) emit("wheel " + std::to_string(notches));
        } else if (roll < 520) {
            typeKey();
        } else if (roll < 540) {
            developerKey();
        } else if (roll < 548) {
            // Ctrl + 1, 2 or 3: the three views.
            emit("key down LeftControl");
            tap(std::to_string(1 + pick(3)));
            emit("key up LeftControl");
        } else if (roll < 552 && keyHeld_ == 0) {
            holdKey(pick(2) == 0 ? "Left" : "Right", 1 + pick(4));
        }
    }

    void moveNear() {
        x_ = std::clamp(x_ + pick(61) - 30, 0, kWidth - 1);
        y_ = std::clamp(y_ + pick(61) - 30, 0, kHeight - 1);
        emit("move " + std::to_string(x_) + " " + std::to_string(y_));
    }
    void moveAnywhere() {
        // Half of them into the spline editor's left column, where its buttons open the dialogs.
        x_ = pick(2) == 0 ? pick(kWidth) : pick(130);
        y_ = pick(kHeight);
        emit("move " + std::to_string(x_) + " " + std::to_string(y_));
    }
    // Released in this frame or held for up to eight frames (a drag, when moves follow).
    void click(int button, int& held) {
        emit("button down " + std::to_string(button));
        held = pick(9);
        if (held == 0) emit("button up " + std::to_string(button));
    }
    void typeKey() {
        static const char* const keys[] = {"Backspace", "Return", "Delete", "Left", "Right", "Up",     "Down",
                                           "Home",      "End",    "Insert", "PageUp", "PageDown", "Space"};
        const int kind = pick(10);
        if (kind < 5) {
            const bool shift = pick(4) == 0;
            if (shift) emit("key down LeftShift");
            tap(std::string(1, static_cast<char>('A' + pick(26))));
            if (shift) emit("key up LeftShift");
        } else if (kind < 7) {
            tap(std::to_string(pick(10)));
        } else {
            tap(keys[pick(sizeof keys / sizeof keys[0])]);
        }
    }
    void developerKey() {
        static const char* const keys[] = {"Tab", "Tab", "Space", "S", "J", "F1", "F2", "Return"};
        tap(keys[pick(sizeof keys / sizeof keys[0])]);
    }
    void holdKey(const std::string& key, int frames) {
        emit("key down " + key);
        heldKey_ = key;
        keyHeld_ = frames;
    }
    void tap(const std::string& key) {
        emit("key down " + key);
        emit("key up " + key);
    }
    void emit(const std::string& what) {
        text_ += "0 " + std::to_string(frame_) + " " + what + "\n";
        wroteThisFrame_ = true;
    }
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }

    std::mt19937 random_;
    int frames_;
    int frame_ = 0;
    int x_ = kWidth / 2, y_ = kHeight / 2;
    int leftHeld_ = 0, rightHeld_ = 0, keyHeld_ = 0;
    std::string heldKey_;
    bool wroteThisFrame_ = false;
    std::string text_;
};

bool sanitizerReported(const std::string& text) {
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"}) {
        if (text.find(mark) != std::string::npos) return true;
    }
    return false;
}

// A spline file is whole when it names itself, counts its points and holds that many.
void expectWholeSplineFile(const fs::path& path) {
    std::vector<std::string> lines;
    ASSERT_TRUE(democore::readLines(path.string(), lines, true)) << path;
    int declared = -1, listed = 0;
    bool named = false;
    for (const std::string& line : lines) {
        named = named || line.rfind("name = ", 0) == 0;
        if (line.rfind("points = ", 0) == 0) declared = std::atoi(line.c_str() + 9);
        listed += line.rfind("controlpoint ", 0) == 0;
    }
    EXPECT_TRUE(named) << path;
    EXPECT_EQ(declared, listed) << path;
    demomath::Spline spline;
    demomath::readSplineFileLines(lines, spline);
    EXPECT_EQ(spline.pointCount(), listed) << path;
}

// The script (or a recovery copy of it) read by the engine's loader, as a reload would.
void expectScriptReadsBack(const std::string& path) {
    democore::DemoSystem& system = democore::DemoSystem::instance();
    system.reset();
    system.initialise();
    {
        democore::Demo demo(democore::kDemoProduction, path, [](democore::StartupConfig&) { return false; });
        const democore::LoadedScript& loaded = democore::LoadedScript::latest();
        EXPECT_TRUE(loaded.opened) << path;
        EXPECT_EQ(loaded.problems, std::vector<std::string>{}) << path << ":\n" << loaded.text;
        EXPECT_GE(loaded.parameterLines.size(), 9u) << path;
    }
    system.reset();
}

TEST(MonkeyE2E, RandomInputNeitherCrashesNorHangsAndWhatItSavesReadsBack) {
    const auto seed = static_cast<std::uint32_t>(fromEnvironment("MONKEY_SEED", 1));
    const int frames = fromEnvironment("MONKEY_FRAMES", 20000);
    ScratchFolder scratch;
    makeProduction();
    const std::string input = Monkey(seed, frames).input();
    writeFile("monkey_input.txt", input);

    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty());
    Child child(probeProgram(),
                {"-C", fs::current_path().string(), "--windowed", "--size",
                 std::to_string(kWidth) + "x" + std::to_string(kHeight), "--samples", "0", "--no-sound", "--step",
                 "20", "--frames", std::to_string(frames), "--input", "monkey_input.txt"},
                {{"DISPLAY", display.name()}, {"SDL_AUDIODRIVER", "dummy"}});
    const int exitCode = child.wait(std::chrono::seconds(900));
    const std::string errors = readFile("stderr.txt");
    ASSERT_EQ(exitCode, 0) << "seed " << seed << "\n" << errors;
    EXPECT_FALSE(sanitizerReported(errors)) << "seed " << seed << "\n" << errors;
    EXPECT_TRUE(logContains("replaying "));

    expectScriptReadsBack("data/script.txt");
    if (fs::exists("data/script.txt.unsaved")) expectScriptReadsBack("data/script.txt.unsaved");
    if (fs::exists("data/splines")) {
        for (const auto& entry : fs::directory_iterator("data/splines")) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a save left " << name;
            if (entry.path().extension() == ".txt") expectWholeSplineFile(entry.path());
        }
    }
    // Whatever the monkey did, the program took its input: the last frame's line was read.
    EXPECT_FALSE(logContains("input file monkey_input.txt line"));
}

}  // namespace
