// The export's options, frame times and encoder command, without running anything.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/command_line.h"
#include "core/demo_system.h"
#include "export/video_export.h"
#include "platform/video_encoder.h"

using namespace democore;

namespace {

// Lets each case pass a braced list of argument strings straight to the parser.
ParsedCommandLine parse(std::vector<std::string> args) { return parseCommandLine(args); }

// True when `run` appears inside `args` as one unbroken stretch, in the same order; scattered
// matches do not count.
bool has(const std::vector<std::string>& args, const std::vector<std::string>& run) {
    return std::search(args.begin(), args.end(), run.begin(), run.end()) != args.end();
}

}  // namespace

TEST(ExportOptions, BadArgumentsAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must give Action::Error, and its message must contain the fragment. The three
    // --size cases share one fragment, so they show only that those sizes are refused, not which
    // limit each one breaks.
    const Case cases[] = {
        {{"--export", "out.avi"}, "--export writes .mp4, .mkv or .webm"},
        {{"--export", "noextension"}, "--export writes .mp4, .mkv or .webm"},
        {{"--export", "out.mp4", "--fps", "0"}, "--fps takes 1 to 240"},
        {{"--export", "out.mp4", "--fps", "241"}, "--fps takes 1 to 240"},
        {{"--export", "out.mp4", "--size", "321x180"}, "even --size"},
        {{"--export", "out.mp4", "--size", "16x16"}, "even --size"},
        {{"--export", "out.mp4", "--size", "9000x1000"}, "even --size"},
        {{"--export", "out.mp4", "--step", "10"}, "--export takes --fps, not --step"},
        {{"--step", "10", "--fps", "30"}, "cannot be used together"},
        {{"--flash-check"}, "--flash-check needs a stepped run"},
        {{"--flash-check=yes", "--step", "10"}, "takes no value"},
        {{"--export"}, "--export needs a value"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parse(c.args);
        // Prints the first argument and the expected message, so a failing case can be told apart.
        EXPECT_EQ(parsed.action, ParsedCommandLine::Action::Error) << c.args[0] << " " << c.message;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}

TEST(ExportOptions, ExportImpliesItsDefaults) {
    // The upper-case extension is accepted, so the extension check does not depend on case.
    const ParsedCommandLine plain = parse({"--export", "Video.MKV"});
    ASSERT_EQ(plain.action, ParsedCommandLine::Action::Run) << plain.error;
    EXPECT_EQ(plain.options.fps, kDefaultExportFps);
    EXPECT_EQ(plain.options.width, 1280);
    EXPECT_EQ(plain.options.height, 720);
    EXPECT_TRUE(plain.options.noDialog);
    // The sound is the video's: the export mixes it offline, so it never reaches the speakers
    // (AudioOfflineTest), and --no-sound is left to mean a silent soundtrack.
    EXPECT_FALSE(plain.options.noSound);
    EXPECT_EQ(plain.options.fullscreen, false);

    // The "--export=file" form is accepted as well as a separate value.
    const ParsedCommandLine given = parse({"--export=a.webm", "--fps", "24", "--size", "320x180", "--flash-check"});
    ASSERT_EQ(given.action, ParsedCommandLine::Action::Run) << given.error;
    EXPECT_EQ(given.options.fps, 24);
    EXPECT_EQ(given.options.width, 320);
    EXPECT_TRUE(given.options.flashCheck);

    // A stepped run of its own may check flashes without exporting.
    for (const auto& args : {std::vector<std::string>{"--flash-check", "--fps", "30"},
                             std::vector<std::string>{"--flash-check", "--step", "40"}}) {
        // Both --fps and --step make a stepped run here, and without --export the dialog is not
        // turned off.
        const ParsedCommandLine stepped = parse(args);
        EXPECT_EQ(stepped.action, ParsedCommandLine::Action::Run) << stepped.error;
        EXPECT_FALSE(stepped.options.noDialog);
    }
}

TEST(ExportFrames, FrameTimesAreExactAndTheCountStopsBeforeTheEnd) {
    // 1000 / 30 is not a whole number: the times must not drift by a constant step.
    EXPECT_EQ(frameTimeMs(60000, 1, 30), 60033);
    EXPECT_EQ(frameTimeMs(60000, 2, 30), 60066);
    EXPECT_EQ(frameTimeMs(60000, 3, 30), 60100);
    EXPECT_EQ(frameTimeMs(0, 6419, 30), 213966);
    EXPECT_EQ(frameTimeMs(0, 59, 60), 983);

    struct Case {
        int start, end, fps, limit, frames;
    };
    // framesBefore counts the frames whose time is strictly before the end, and a limit of 0 means
    // no cap. At 30 fps from 60000, frame 60 falls on 62000, so an end of 62000 gives 60 frames
    // and 62001 gives 61. An empty or reversed range gives 0, and a limit of 100 caps the 12840
    // frames that fit before 214000.
    const Case cases[] = {
        {60000, 62000, 30, 0, 60},  // frame 60 is at 62000, not before the end
        {60000, 62001, 30, 0, 61},  {0, 1000, 60, 0, 60}, {0, 1, 240, 0, 1},
        {0, 214000, 60, 100, 100},  {5000, 5000, 60, 0, 0}, {6000, 5000, 60, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framesBefore(c.start, c.end, c.fps, c.limit), c.frames) << c.start << ".." << c.end;
    }
}

TEST(ExportFrames, TheSteppedClockShowsFrameTimesAtAnyRate) {
    // The system is a shared singleton, so it is reset before each rate and again at the end, to
    // keep this clock out of other tests.
    DemoSystem& system = DemoSystem::instance();
    for (int fps : {30, 60, 7, 240}) {
        system.reset();
        system.useFrameRate(fps);
        system.clock().reset();
        system.clock().setTime(1000);
        for (int k = 0; k < 500; ++k) {
            // The first update (k = 0) shows the start time itself. At 7 and 240 fps, 1000 ms does
            // not divide evenly into frames.
            system.frameUpdate();
            ASSERT_EQ(system.getTime(), frameTimeMs(1000, k, fps)) << fps << " fps, frame " << k;
        }
    }
    system.reset();
}

TEST(ExportFrames, TemporaryNameIsHiddenBesideTheFile) {
    // A leading dot hides the file, and the number goes before the .part suffix, which is what the
    // end-to-end tests count as a leftover.
    EXPECT_EQ(temporaryExportPath("out/demo.mp4", 42), "out/.demo.mp4.42.part");
    // A bare name stays in the current folder and cannot be read as an option by the encoder.
    EXPECT_EQ(temporaryExportPath("-x.mp4", 7), "./.-x.mp4.7.part");
}

TEST(ExportEncoder, CommandCutsTheSongToThePictureAndPicksTheContainer) {
    platform::EncoderSettings s;
    s.outputPath = "./.v.mp4.1.part";
    s.width = 320;
    s.height = 180;
    s.fps = 60;
    s.frameCount = 100;  // 1.6666... s: rounding down would cut the last frame
    s.songPath = "data/audio/song.ogg";
    s.songStartMs = 60033;
    const auto args = platform::encoderCommand(s);
    // Raw frames come from standard input with their size and rate. The song is cut to the first
    // frame's time in seconds with six decimals: 60033 ms becomes 60.033000, and the length is 100
    // / 60 = 1.666667 s.
    EXPECT_TRUE(has(args, {"-s", "320x180", "-framerate", "60", "-i", "pipe:0"}));
    EXPECT_TRUE(has(args, {"-ss", "60.033000", "-i", "data/audio/song.ogg"}));
    EXPECT_TRUE(has(args, {"-t", "1.666667"}));
    EXPECT_EQ(args.back(), s.outputPath);

    s.songPath.clear();
    // With no song the command takes an lavfi input instead.
    EXPECT_TRUE(has(platform::encoderCommand(s), {"-f", "lavfi"}));

    // The container is picked from the extension, here in mixed case too. The check only needs
    // each codec and format name to appear somewhere in the command.
    const std::pair<const char*, std::vector<std::string>> containers[] = {
        {"a.mp4", {"libx264", "aac", "mp4"}},
        {"a.Mkv", {"libx264", "flac", "matroska"}},
        {"a.webm", {"libvpx-vp9", "libopus", "webm"}},
    };
    for (const auto& [name, parts] : containers) {
        const auto container = platform::containerForFile(name);
        ASSERT_TRUE(container) << name;
        s.container = *container;
        const auto command = platform::encoderCommand(s);
        for (const std::string& part : parts) EXPECT_NE(std::find(command.begin(), command.end(), part), command.end()) << name << " " << part;
    }
}

TEST(ExportEncoder, LiveSoundIsWrittenBesideThePicturesAndJoinsThemAtTheEnd) {
    platform::EncoderSettings s;
    s.outputPath = "./.v.mkv.1.part";
    s.container = platform::VideoContainer::Matroska;
    s.width = 320;
    s.height = 180;
    s.fps = 30;
    s.frameCount = 90;
    // With a live sound rate set, the song path is not used: the join command below must not name
    // it.
    s.liveSoundRate = kLiveSoundRate;
    s.liveSoundChannels = 2;
    s.songPath = "data/audio/ignored.ogg";
    // The pictures alone first, hidden beside the output; ffmpeg waits for no sound while it
    // takes them.
    const auto pictures = platform::encoderCommand(s);
    // Both hidden paths put their own word before the .part suffix of the output path.
    EXPECT_EQ(platform::livePicturePath(s), "./.v.mkv.1.picture.part");
    EXPECT_EQ(platform::liveSoundPath(s), "./.v.mkv.1.sound.part");
    EXPECT_EQ(pictures.back(), platform::livePicturePath(s));
    // A single input means the picture command takes the piped frames and nothing else.
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "-i"), 1);
    EXPECT_FALSE(has(pictures, {"-c:a"}));
    // Then the sound joins them, the pictures copied, cut to the frames' length.
    const auto join = platform::soundJoinCommand(s);
    EXPECT_TRUE(has(join, {"-i", "./.v.mkv.1.picture.part"}));
    // The raw sound file is described by the rate and channel count it was given, here 44100 and
    // 2.
    EXPECT_TRUE(has(join, {"-ar", "44100", "-ac", "2", "-i", "./.v.mkv.1.sound.part"}));
    EXPECT_TRUE(has(join, {"-c:v", "copy"}));
    EXPECT_TRUE(has(join, {"-c:a", "flac"}));
    EXPECT_FALSE(has(join, {"data/audio/ignored.ogg"}));
    EXPECT_FALSE(has(join, {"apad"}));
    // The cut is 90 frames / 30 fps = 3.000000 s.
    EXPECT_TRUE(has(join, {"-t", "3.000000"}));
    EXPECT_EQ(join.back(), s.outputPath);
    // An export that ends with the production has no length to cut to.
    s.frameCount = 0;
    EXPECT_FALSE(has(platform::soundJoinCommand(s), {"-t"}));
}

// Each frame's sound share is taken from the running total up to its picture, not from adding a
// rounded share each time. At 24 fps, 44100 / 24 = 1837.5, so the shares are 1837 or 1838, yet 240
// frames still come to exactly 441000.
TEST(ExportFrames, EachFramesSoundStartsAtItsPictureAndNeverDrifts) {
    for (int fps : {30, 60, 24, 7, 240}) {
        SCOPED_TRACE(fps);
        EXPECT_EQ(soundFramesBefore(0, fps, kLiveSoundRate), 0);
        long long previous = 0;
        for (long long k = 1; k <= 10 * fps; ++k) {
            const long long now = soundFramesBefore(k, fps, kLiveSoundRate);
            // Each frame gets its share, give or take the one sound frame that does not divide.
            const long long share = now - previous;
            EXPECT_GE(share, kLiveSoundRate / fps);
            EXPECT_LE(share, kLiveSoundRate / fps + 1);
            previous = now;
        }
        // Whole seconds of frames are whole seconds of sound, exactly.
        EXPECT_EQ(previous, 10LL * kLiveSoundRate);
    }
    // Hours in, still exact.
    EXPECT_EQ(soundFramesBefore(30LL * 3600 * 5, 30, kLiveSoundRate), 3600LL * 5 * kLiveSoundRate);
}

TEST(ExportFrames, TheFileIsReportedWhereTheUserFindsIt) {
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    const Case cases[] = {
        {{"--export", "out.mp4"}, "out.mp4"},
        {{"-C", "alvesund", "--export", "out.mp4"}, "alvesund/out.mp4"},
        {{"-C", "alvesund/", "--export", "./videos/../out.mp4"}, "alvesund/out.mp4"},
        {{"-C", "/srv/demo", "--export", "out.webm"}, "/srv/demo/out.webm"},
        {{"-C", "alvesund", "--export", "/tmp/out.mkv"}, "/tmp/out.mkv"},
    };
    // The shown path joins the -C folder and the export path, then removes the trailing slash and
    // the "./videos/.." detour. An absolute export path is shown as given.
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parse(c.args);
        ASSERT_EQ(parsed.action, ParsedCommandLine::Action::Run) << parsed.error;
        EXPECT_EQ(exportPathShown(parsed.options), c.shown);
    }
}

TEST(ExportFrames, ProgressWithoutATotalCountsFrames) {
    // The time left is (600 - 120) / 40 fps = 12 s, shown as 0:12. With a total of 0, only the
    // frames done and the rate are shown.
    EXPECT_EQ(progressText(120, 600, 40.0), "export: 120/600 frames, 40.0 fps, 0:12 left");
    EXPECT_EQ(progressText(120, 0, 40.0), "export: 120 frames, 40.0 fps");
}
