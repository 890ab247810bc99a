// The program exporting videos and checking flashes end to end, under the test's X display: the
// real production for the picture and sound, the probe program for failures and flash patterns.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/test_songs.h"
#include "support/program_run.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"
#include "support/sound_offset.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> small(std::vector<std::string> more) {
    std::vector<std::string> args{"-C", fs::current_path().string(), "--size", "320x180", "--samples", "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The real production renders slowly in software GL on a busy machine; it is given time.
int runProduction(const std::vector<std::string>& args) {
    Child child(realProgram(), args);
    return child.wait(std::chrono::seconds(900));
}

// The production's own data, linked into the test folder.
void linkProduction() {
    fs::create_directories("data");
    const fs::path data = fs::path(ENGINE_SOURCE_DIR) / "data";
    for (const auto& entry : fs::directory_iterator(data)) fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
}

std::string shell(const std::string& command) {
    const std::string out = "shell.txt";
    std::system((command + " > " + out + " 2>&1").c_str());
    return readFile(out);
}

struct Stream {
    std::string type;
    int frames = 0;
    double seconds = 0.0;  // 0 where the container keeps no duration per stream
};

// "codec_type=video|duration=2.000000|nb_read_frames=60" per stream.
std::vector<Stream> streams(const std::string& video) {
    std::istringstream lines(shell("ffprobe -v error -count_frames -show_entries stream=codec_type,nb_read_frames,duration "
                                   "-of compact=p=0 '" + video + "'"));
    std::vector<Stream> result;
    for (std::string line; std::getline(lines, line);) {
        Stream s;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');) {
            const auto equals = field.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = field.substr(0, equals), value = field.substr(equals + 1);
            if (key == "codec_type") s.type = value;
            if (key == "nb_read_frames") s.frames = std::atoi(value.c_str());
            if (key == "duration") s.seconds = std::atof(value.c_str());
        }
        result.push_back(s);
    }
    return result;
}

std::string codecs(const std::string& video) {
    return shell("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + video + "'");
}

// Temporary files an export may have left in the folder.
int leftovers(const fs::path& folder = ".") {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        n += entry.path().extension() == ".part";
    return n;
}

}  // namespace

TEST(ExportRun, VideoHoldsEveryFrameWithTheSongAndMatchesTheCapture) {
    const ScratchFolder folder;
    linkProduction();
    ASSERT_EQ(runProduction(small({"--export", "out.mp4", "--fps", "30", "--start", "60000", "--frames", "60"})), 0)
        << readFile("stderr.txt");
    EXPECT_NE(readFile("stderr.txt").find("export: 60/60 frames"), std::string::npos);
    // Run with -C, the message names the file where it was written.
    const std::string written = (fs::path(fs::current_path()) / "out.mp4").lexically_normal().string();
    EXPECT_TRUE(logContains("exported 60 frames to " + written));
    EXPECT_EQ(leftovers(), 0);
    const auto found = streams("out.mp4");
    ASSERT_EQ(found.size(), 2u) << shell("ffprobe out.mp4");
    EXPECT_EQ(found[0].type, "video");
    EXPECT_EQ(found[0].frames, 60);
    EXPECT_EQ(found[1].type, "audio");
    EXPECT_NEAR(found[0].seconds, 2.0, 1.0 / 30);
    EXPECT_NEAR(found[1].seconds, found[0].seconds, 1.0 / 30);
    // The sound is the song from the first frame's time: half a second of it from 60.5 s lies
    // half a second into the video, to the millisecond.
    const auto soundtrack = sound_offset::decode("out.mp4", 0.0, 2.0);
    const auto song = sound_offset::decode("data/audio/vantrelle.ogg", 60.5, 0.5);
    ASSERT_FALSE(soundtrack.empty());
    ASSERT_FALSE(song.empty());
    const int lag = sound_offset::bestLag(soundtrack, song, 0, sound_offset::kRate);
    EXPECT_NEAR(lag / static_cast<double>(sound_offset::kRate), 0.5, 0.001);

    // Frame 15 is at 60500 ms; a capture run on the same stepped clock shows the same picture.
    ASSERT_EQ(runProduction(small({"--windowed", "--no-sound", "--fps", "30", "--start", "60000", "--frames", "16",
                                   "--capture", "shots", "--capture-times", "60500"})),
              0);
    shell("ffmpeg -v error -i out.mp4 -vf 'select=eq(n\\,15)' -frames:v 1 decoded.png");
    const DecodedPng captured = readPng("shots/frame_000015.png");
    const DecodedPng decoded = readPng("decoded.png");
    ASSERT_TRUE(captured.ok());
    ASSERT_TRUE(decoded.ok());
    ASSERT_EQ(captured.width, decoded.width);
    ASSERT_EQ(captured.height, decoded.height);
    EXPECT_GT(psnr(captured, decoded), 35.0);
}

TEST(ExportRun, OtherContainersCarryTheirCodecs) {
    const ScratchFolder folder;
    fs::create_directories("data/audio");
    testsongs::writeSong("data/audio/song.wav", {testsongs::kWav16, 44100, 2, 5.0});
    writeScript(script("song = song.wav;\nendtime = 2000;\n", "green 0 2000\n"));
    const std::pair<const char*, const char*> cases[] = {{"out.mkv", "h264\nflac\n"}, {"out.webm", "vp9\nopus\n"}};
    for (const auto& [file, names] : cases) {
        ASSERT_EQ(run(probeProgram(), small({"--export", file, "--fps", "25", "--start", "1000"})), 0)
            << readFile("stderr.txt");
        EXPECT_EQ(codecs(file), names);
        const auto found = streams(file);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].frames, 25);  // 1000 to the end at 2000
    }
}

TEST(ExportRun, FailuresLeaveNoFileAndKeepTheOldOne) {
    const ScratchFolder folder;
    writeScript(script("song = song.wav;\nendtime = 600000;\n", "red 0 600000\n"));
    struct Case {
        const char* name;
        std::string output;
        std::map<std::string, std::string> env;
        std::string song;  // written as data/audio/song.wav
        std::string message;
    };
    const Case cases[] = {
        {"no ffmpeg", "out.mp4", {{"PATH", "/nonexistent"}}, "", "ffmpeg was not found"},
        {"unwritable folder", "/proc/out.mp4", {}, "", "is not writable"},
        {"missing folder", "no/such/out.mp4", {}, "", "does not exist"},
        // ffmpeg itself fails: it cannot read the song, and stops taking frames.
        {"ffmpeg fails", "out.mp4", {}, "not a sound file", "export failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("out.mp4", "an earlier video");
        if (!c.song.empty()) writeFile("data/audio/song.wav", c.song);
        const int code = run(probeProgram(), small({"--export", c.output, "--frames", "30"}), c.env);
        EXPECT_NE(code, 0);
        EXPECT_NE(code, -1);
        EXPECT_NE(readFile("stderr.txt").find(c.message), std::string::npos) << readFile("stderr.txt");
        EXPECT_TRUE(logContains(c.message));
        EXPECT_EQ(readFile("out.mp4"), "an earlier video");
        EXPECT_EQ(leftovers(), 0);
        EXPECT_FALSE(fs::exists("no/such"));
    }
    // Bad arguments end before anything runs.
    EXPECT_EQ(run(probeProgram(), small({"--export", "out.avi"})), 2);
    EXPECT_NE(readFile("stderr.txt").find(".mp4, .mkv or .webm"), std::string::npos);
    EXPECT_FALSE(logContains("initializing demo"));
}

TEST(ExportRun, InterruptedExportLeavesNoFile) {
    const ScratchFolder folder;
    writeScript(script("endtime = 600000;\n", "red 0 600000\n"));
    writeFile("out.mp4", "an earlier video");
    Child child(probeProgram(), small({"--export", "out.mp4"}));
    ASSERT_TRUE(waitForLog("exporting "));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child.pid(), SIGINT);  // Ctrl+C in the terminal
    const int code = child.wait();
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    EXPECT_NE(readFile("stderr.txt").find("export cancelled"), std::string::npos) << readFile("stderr.txt");
    EXPECT_EQ(readFile("out.mp4"), "an earlier video");
    EXPECT_EQ(leftovers(), 0);
}

TEST(FlashCheckRun, FlashingFailsWithItsTimesAndSlowChangesPass) {
    const ScratchFolder folder;
    // White entries of half a period, one after another, between 1000 and 3000 ms.
    const auto flashing = [](int periodMs) {
        std::string timeline;
        for (int t = 1000; t < 3000; t += periodMs)
            timeline += "white " + std::to_string(t) + " " + std::to_string(t + periodMs / 2) + "\n";
        return timeline;
    };
    struct Case {
        const char* name;
        std::string timeline;
        std::string expected;
    };
    const Case cases[] = {
        {"10 Hz", flashing(100), "general flashes from 1000 ms to 2950 ms in area column 1 row 1: 10 in one second"},
        {"2 Hz", flashing(500), "flash check: passed (81 frames"},
        {"slow fade", "white 0 4000\n", "flash check: passed (81 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScript(script("endtime = 4000;\n", c.timeline));
        ASSERT_EQ(run(probeProgram(), small({"--windowed", "--no-sound", "--step", "50", "--flash-check"})), 0);
        EXPECT_NE(readFile("stderr.txt").find(c.expected), std::string::npos) << readFile("stderr.txt");
        EXPECT_TRUE(logContains(c.expected));
    }
}
