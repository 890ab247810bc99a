/*
 * Checks the window title in developer and production modes. Also checks how single command-line
 * options override the startup dialog's answers, using two offered display modes.
 */
#include "app/demo_application.h"

#include <gtest/gtest.h>

using namespace democore;

TEST(WindowTitle, TimeAndFpsInDeveloperModeTheProductionTitleOtherwise) {
    // The fps is expected with six significant digits (59.88023952 as 59.8802), and a zero time or
    // fps as a plain 0.
    EXPECT_EQ(windowTitle(true, 12345, 59.88023952f), "time = 12345 fps = 59.8802");
    EXPECT_EQ(windowTitle(true, 0, 0.0f), "time = 0 fps = 0");
    // Outside developer mode the time and fps are ignored, and the title comes from the default or
    // from the last argument.
    EXPECT_EQ(windowTitle(false, 12345, 59.88f), "Vantrelle");
    EXPECT_EQ(windowTitle(false, 12345, 59.88f, "Alvesund"), "Alvesund");
}

TEST(StartupAnswers, SingleAnswersOverrideTheDialogDefaults) {
    const std::vector<DisplayMode> modes{{1280, 768, 32, 60, 0}, {1920, 1080, 32, 60, 0}};
    const struct {
        std::vector<std::string> args;
        int width, height, samples;
        bool fullscreen, sound;
    } cases[] = {
        {{"--no-dialog"}, 1280, 768, 8, false, true},  // developer defaults
        {{"--size", "1920x1080"}, 1920, 1080, 8, false, true},
        {{"--size", "800x600", "--samples", "0"}, 800, 600, 0, false, true},  // a size not offered is added
        {{"--fullscreen", "--no-sound"}, 1280, 768, 8, true, false},
        {{"--windowed", "--samples", "2"}, 1280, 768, 2, false, true},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::Run) << parsed.error;
        // A fresh config for each case, so answers from one case do not carry into the next.
        StartupConfig config(true, modes[1], modes);
        ASSERT_TRUE(answerStartupDialog(config, parsed.options));
        // c.args[0] names the case in each failure message.
        EXPECT_EQ(config.width(), c.width) << c.args[0];
        EXPECT_EQ(config.height(), c.height) << c.args[0];
        EXPECT_EQ(config.samples(), c.samples) << c.args[0];
        EXPECT_EQ(config.fullscreen(), c.fullscreen) << c.args[0];
        EXPECT_EQ(config.sound(), c.sound) << c.args[0];
    }
}
