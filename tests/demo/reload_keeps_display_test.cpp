// Reloading: a script that cannot be used keeps the timeline that is playing, and the user's
// mute survives the script's sound setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_songs.h"
#include "demo/demo.h"
#include "core/demo_system.h"
#include "core/sound.h"
#include "platform/gl_window.h"
#include "platform/virtual_keys.h"
#include "script/script_loader.h"
#include "core/inert_production.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"
#include "support/stepped_system.h"

using namespace democore;
using Messages = std::vector<std::string>;
namespace vk = platform::vk;

namespace {

class ReloadTest : public SteppedSystemTest {
protected:
    // The release goes into a later message step, after handleKeys, so F1 is up again before the
    // next call.
    void pressF1(Demo& demo) {
        platform::InputState& input = system.window()->input();
        input.beginMessageStep();
        input.keyPressed(vk::F1);
        system.handleKeys(demo);
        input.beginMessageStep();
        input.keyReleased(vk::F1);
    }
};

// The starting script sets an end time of 9000 and one timeline entry. Each damaged form must
// leave both unchanged and log its reason, and a file holding only comments counts as empty.
TEST_F(ReloadTest, UnusableScriptKeepsTheTimeline) {
    ScratchFolder folder;
    std::filesystem::create_directories("data");
    const std::string good = "democonfig\n{\nendtime = 9000\n}\ntimeline\n{\nscene 0 5000\n}\n";
    std::ofstream("data/script.txt") << good;
    Demo demo(kDemoProduction, "data/script.txt", [](StartupConfig&) { return false; });
    ASSERT_EQ(demo.entriesByStart().size(), 1u);

    struct Damage {
        const char* name;
        void (*apply)();
        const char* line;
    };
    const Damage damages[] = {
        {"missing", [] { std::filesystem::remove("data/script.txt"); },
         "script data/script.txt cannot be read, the timeline is kept"},
        {"directory", [] { std::filesystem::create_directories("data/script.txt"); },
         "script data/script.txt cannot be read, the timeline is kept"},
        {"empty", [] { std::ofstream("data/script.txt", std::ios::trunc); },
         "script data/script.txt is empty, the timeline is kept"},
        {"only comments", [] { std::ofstream("data/script.txt", std::ios::trunc) << "; nothing yet\n/*\nx\n*/\n"; },
         "script data/script.txt is empty, the timeline is kept"},
    };
    for (const auto& [name, apply, line] : damages) {
        SCOPED_TRACE(name);
        // remove_all is needed because the directory case leaves a folder where the script file
        // was, and each damage must start from nothing at that path.
        std::filesystem::remove_all("data/script.txt");
        apply();
        LogCapture log;
        pressF1(demo);
        EXPECT_EQ(demo.entriesByStart().size(), 1u);
        EXPECT_EQ(demo.getEndTime(), 9000);
        const auto lines = log.messages();
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
    }
    // A usable script is read again as before.
    std::filesystem::remove_all("data/script.txt");
    // A usable script with no timeline block replaces the timeline, so there are no entries and
    // the end time becomes 7000.
    std::ofstream("data/script.txt") << "democonfig\n{\nendtime = 7000\n}\n";
    pressF1(demo);
    EXPECT_TRUE(demo.entriesByStart().empty());
    EXPECT_EQ(demo.getEndTime(), 7000);
}

// Mute is set before the script loads. The script's sound = true leaves the volume at 0, and only
// the next toggle brings it back to 1.
TEST_F(ReloadTest, MuteSurvivesTheScriptsSoundSetting) {
    ScratchFolder folder;
    testsongs::writeSong("song.wav", {testsongs::kWav16, 44100, 2, 1.0});
    ASSERT_TRUE(system.loadMusic("song.wav"));
    system.toggleMute();
    ASSERT_EQ(system.music()->getVolume(), 0.0f);
    std::ofstream("script.txt") << "democonfig\n{\nsound = true\n}\n";
    InertProduction production;
    ScriptLoader loader;
    (void)loader.load("script.txt", production);
    EXPECT_EQ(system.music()->getVolume(), 0.0f);
    EXPECT_FALSE(system.isVolumeOn());
    system.toggleMute();
    EXPECT_EQ(system.music()->getVolume(), 1.0f);
    system.releaseMusic();
}

// Each case builds a fresh demo, and start logs at most one reason line after "starting demo
// now!". In the last case the end time 3000 falls after the entry's start at 2000, so nothing
// follows that line.
TEST_F(ReloadTest, EmptyRunsSayWhy) {
    ScratchFolder folder;
    std::filesystem::create_directories("data");
    struct Case {
        const char* name;
        std::string script;
        const char* line;
    };
    const Case cases[] = {
        {"empty script", "\n\n", "script data/script.txt is empty: nothing to play"},
        {"end time 0", "democonfig\n{\nendtime = 0\n}\ntimeline\n{\nscene 0 5000\n}\n",
         "endtime is 0: the demo ends at once"},
        {"end before every entry", "democonfig\n{\nendtime = 1000\n}\ntimeline\n{\nscene 2000 5000\n}\n",
         "no timeline entry starts before the endtime 1000: nothing is drawn"},
        {"plays", "democonfig\n{\nendtime = 3000\n}\ntimeline\n{\nscene 2000 5000\n}\n", nullptr},
    };
    for (const auto& [name, script, line] : cases) {
        SCOPED_TRACE(name);
        // Truncating rewrites the same script path from scratch for each case.
        std::ofstream("data/script.txt", std::ios::trunc) << script;
        LogCapture log;
        Demo demo(kDemoProduction, "data/script.txt", [](StartupConfig&) { return false; });
        demo.start();
        const auto lines = log.messages();
        const auto started = std::find(lines.begin(), lines.end(), "starting demo now!");
        ASSERT_NE(started, lines.end());
        const Messages after(started + 1, lines.end());
        EXPECT_EQ(after, line ? Messages{line} : Messages{});
    }
}

}  // namespace
