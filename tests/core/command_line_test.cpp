#include "core/command_line.h"

#include <gtest/gtest.h>

using namespace democore;
using Action = ParsedCommandLine::Action;

TEST(CommandLine, NoArgumentsRunsAsAlways) {
    const auto parsed = parseCommandLine({});
    EXPECT_EQ(parsed.action, Action::Run);
    EXPECT_FALSE(parsed.options.noDialog);
    EXPECT_FALSE(parsed.options.fullscreen.has_value());
    EXPECT_FALSE(parsed.options.frames.has_value());
    EXPECT_FALSE(parsed.options.stepMs.has_value());
    EXPECT_TRUE(parsed.options.captureTimes.empty());
}

TEST(CommandLine, ReadsEveryOptionInBothValueForms) {
    const auto parsed = parseCommandLine({"-C", "some/dir", "--fullscreen", "--size=800x600", "--samples", "4",
                                          "--no-sound", "--frames", "12", "--step=40", "--start", "10000", "--capture",
                                          "shots", "--capture-times", "300,100,100,2000", "--record-input",
                                          "session.txt", "--input=replay.txt"});
    ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
    const LaunchOptions& o = parsed.options;
    EXPECT_EQ(o.workDir, "some/dir");
    EXPECT_EQ(o.fullscreen, true);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.samples, 4);
    EXPECT_TRUE(o.noSound);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.stepMs, 40);
    EXPECT_EQ(o.startMs, 10000);
    EXPECT_EQ(o.captureDir, "shots");
    EXPECT_EQ(o.captureTimes, (std::vector<int>{100, 300, 2000}));  // sorted, duplicates dropped
    EXPECT_EQ(o.recordInputPath, "session.txt");
    EXPECT_EQ(o.inputPath, "replay.txt");
}

TEST(CommandLine, SingleAnswersImplyNoDialogButRunControlsDoNot) {
    const struct {
        std::vector<std::string> args;
        bool noDialog;
    } cases[] = {
        {{"--no-dialog"}, true},       {{"--windowed"}, true},     {{"--fullscreen"}, true},
        {{"--size", "640x480"}, true}, {{"--samples", "0"}, true}, {{"--no-sound"}, true},
        {{"--frames", "3"}, false},    {{"--step", "10"}, false},  {{"--start", "0"}, false},
        {{"--capture", "d"}, false},   {{"--input", "f"}, false},  {{"--record-input", "f"}, false},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        ASSERT_EQ(parsed.action, Action::Run) << c.args[0] << ": " << parsed.error;
        EXPECT_EQ(parsed.options.noDialog, c.noDialog) << c.args[0];
    }
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(parseCommandLine({"--frames", "2", "--help"}).action, Action::Help);
    EXPECT_EQ(parseCommandLine({"-h"}).action, Action::Help);
    EXPECT_EQ(parseCommandLine({"--version", "--bogus"}).action, Action::Version);
}

TEST(CommandLine, MalformedArgumentsAreErrorsWithAReason) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"positional"},
        {"-C"},
        {"-C", ""},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12abc"},
        {"--frames", "99999999999999"},
        {"--step", "0"},
        {"--start", "-1"},
        {"--size", "800"},
        {"--size", "800x"},
        {"--size", "0x600"},
        {"--size", "800X600"},
        {"--samples", "3"},
        {"--samples", "32"},
        {"--capture"},
        {"--capture-times", "100,x", "--capture", "d"},
        {"--capture-times", "100,,200", "--capture", "d"},
        {"--capture-times", "100"},  // nowhere to write
        {"--windowed=yes"},
        {"--input"},
        {"--input", ""},
        {"--record-input"},
        {"--record-input="},
    };
    for (const auto& args : cases) {
        const auto parsed = parseCommandLine(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(parsed.action, Action::Error) << joined;
        EXPECT_FALSE(parsed.error.empty()) << joined;
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = usageText("vantrelle");
    for (const char* option :
         {"-C DIR", "--no-dialog", "--windowed", "--fullscreen", "--size WxH", "--samples N", "--no-sound",
          "--frames N", "--step MS", "--start MS", "--capture DIR", "--capture-times", "--check", "--json",
          "--record-input FILE", "--input FILE", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLine, CheckRunsUnseenAndUnheardAtItsOwnSizeAndStepUnlessTold) {
    const auto plain = parseCommandLine({"--check"});
    ASSERT_EQ(plain.action, Action::Run) << plain.error;
    const LaunchOptions& o = plain.options;
    EXPECT_TRUE(o.check && o.noDialog && o.noSound && o.noWatch);
    EXPECT_FALSE(o.json);
    EXPECT_EQ(o.fullscreen, false);
    EXPECT_EQ(o.width, kCheckWidth);
    EXPECT_EQ(o.height, kCheckHeight);
    EXPECT_EQ(o.samples, 0);
    EXPECT_EQ(o.stepMs, kCheckStepMs);

    const auto told = parseCommandLine({"--check", "--json", "--size", "640x360", "--fps", "30", "--frames", "9"});
    ASSERT_EQ(told.action, Action::Run) << told.error;
    EXPECT_TRUE(told.options.json);
    EXPECT_EQ(told.options.width, 640);
    EXPECT_EQ(told.options.fps, 30);
    EXPECT_FALSE(told.options.stepMs.has_value());
    EXPECT_EQ(told.options.frames, 9);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--json"}, {"--check", "--export", "a.mp4"}, {"--check", "--flash-check"}, {"--check", "--capture", "x"},
             {"--check", "--start", "100"}, {"--check", "--fullscreen"}, {"--check", "--step", "40", "--fps", "25"},
             {"--check=yes"}}) {
        const auto refused = parseCommandLine(args);
        EXPECT_EQ(refused.action, Action::Error) << args.back();
        EXPECT_FALSE(refused.error.empty());
    }
}

TEST(CommandLine, BeatsTakesAnOptionalFile) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> beatsOf;
    } cases[] = {
        {{}, std::nullopt},
        {{"--beats"}, ""},
        {{"--beats", "song.ogg"}, "song.ogg"},
        {{"--beats=song.ogg"}, "song.ogg"},
        {{"--beats", "-C", "dir"}, ""},  // an option after it is not its file
        {{"-C", "dir", "--beats", "data/audio/x.wav"}, "data/audio/x.wav"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        EXPECT_EQ(parsed.options.beatsOf, c.beatsOf) << (c.args.empty() ? "" : c.args.back());
    }
    EXPECT_EQ(parseCommandLine({"--beats", "-C", "dir"}).options.workDir, "dir");
    EXPECT_NE(usageText("vantrelle").find("--beats [FILE]"), std::string::npos);
}

TEST(CommandLine, RocketTakesAnOptionalEditorAddress) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> rocket;
    } cases[] = {
        {{}, std::nullopt},
        {{"--rocket"}, ""},
        {{"--rocket", "10.0.0.2:1400"}, "10.0.0.2:1400"},
        {{"--rocket=editor"}, "editor"},
        {{"--rocket", "--no-watch"}, ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        ASSERT_EQ(parsed.action, Action::Run) << parsed.error;
        EXPECT_EQ(parsed.options.rocket, c.rocket) << (c.args.empty() ? "" : c.args.back());
    }
    EXPECT_TRUE(parseCommandLine({"--rocket", "--no-watch"}).options.noWatch);
    EXPECT_NE(usageText("vantrelle").find("--rocket [HOST[:PORT]]"), std::string::npos);
}

TEST(CommandLine, SyncEditorFilesAreImportedOrExportedOneAtATime) {
    EXPECT_EQ(parseCommandLine({"--import-rocket", "a.rocket"}).options.importRocket, "a.rocket");
    EXPECT_EQ(parseCommandLine({"--export-rocket=b.rocket"}).options.exportRocket, "b.rocket");
    const struct {
        std::vector<std::string> args;
        const char* error;
    } faults[] = {
        {{"--import-rocket"}, "--import-rocket needs"},
        {{"--export-rocket="}, "--export-rocket needs"},
        {{"--import-rocket", "a.rocket", "--export-rocket", "b.rocket"}, "give one"},
    };
    for (const auto& c : faults) {
        const auto parsed = parseCommandLine(c.args);
        EXPECT_EQ(parsed.action, Action::Error) << c.args.front();
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}
