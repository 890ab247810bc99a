// Alvesund through its command line: the title card, menu and credits take the same place in
// windows of every size, and a tour of the disk exported twice from one input file gives the
// same video, with the song the tour asked for starting in the soundtrack when it was asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "support/sound_offset.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

std::string alvesundProgram() { return std::string(ENGINE_BINARY_DIR) + "/alvesund"; }

// The production's script and poems, with its generated fonts and songs linked in.
void linkProduction() {
    const fs::path source = fs::path(ENGINE_SOURCE_DIR) / "alvesund" / "data";
    fs::create_directories("data");
    fs::copy_file(source / "script.txt", "data/script.txt");
    for (const char* part : {"poems", "fonts", "graphics", "audio"}) {
        if (fs::exists(source / part)) fs::create_directory_symlink(source / part, fs::path("data") / part);
    }
}

int runAlvesund(const std::vector<std::string>& args) {
    Child child(alvesundProgram(), args, {{"SDL_AUDIODRIVER", "dummy"}});
    return child.wait(std::chrono::seconds(600));
}

// Where a frame's text is: the box around every pixel brighter than the black background, in
// fractions of the frame's width and height.
struct LitBox {
    bool any = false;
    double left = 1, top = 1, right = 0, bottom = 0;
};

LitBox litBox(const DecodedPng& png) {
    LitBox box;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const auto p = png.at(x, y);
            if (std::max({p[0], p[1], p[2]}) < 60) continue;
            box.any = true;
            box.left = std::min(box.left, static_cast<double>(x) / png.width);
            box.right = std::max(box.right, static_cast<double>(x + 1) / png.width);
            box.top = std::min(box.top, static_cast<double>(y) / png.height);
            box.bottom = std::max(box.bottom, static_cast<double>(y + 1) / png.height);
        }
    }
    return box;
}

std::vector<std::string> sortedFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(AlvesundCards, TitleMenuAndCreditsSitInsideTheWindowAtTheSamePlaceAtEverySize) {
    const ScratchFolder folder;
    linkProduction();
    // The title card at 1 s, the menu at 4.5 s, and the credits C opens at 5 s.
    writeFile("input.txt", "5000 250 key down c\n5020 251 key up c\n");
    const char* const cards[] = {"title", "menu", "credits"};
    const std::string sizes[] = {"1280x720", "320x180", "1920x1080"};
    std::vector<std::vector<LitBox>> boxes;
    for (const std::string& size : sizes) {
        const std::string shots = "shots_" + size;
        ASSERT_EQ(runAlvesund({"--windowed", "--size", size, "--samples", "0", "--no-sound", "--step", "20",
                               "--frames", "360", "--input", "input.txt", "--capture", shots, "--capture-times",
                               "1000,4500,7000"}),
                  0)
            << readFile("stderr.txt");
        const auto files = sortedFiles(shots);
        ASSERT_EQ(files.size(), 3u) << size;
        boxes.emplace_back();
        for (const std::string& file : files) {
            const DecodedPng png = readPng(file);
            ASSERT_TRUE(png.ok()) << file;
            boxes.back().push_back(litBox(png));
        }
    }
    for (std::size_t s = 0; s < boxes.size(); ++s) {
        for (std::size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(sizes[s] + " " + cards[c]);
            const LitBox& box = boxes[s][c];
            ASSERT_TRUE(box.any);
            // All of the text inside the window, none of it cut at an edge.
            EXPECT_GT(box.left, 0.0);
            EXPECT_GT(box.top, 0.0);
            EXPECT_LT(box.right, 1.0);
            EXPECT_LT(box.bottom, 1.0);
            // Where it is at the designed size, to 2% of the window.
            const LitBox& designed = boxes[0][c];
            EXPECT_NEAR(box.left, designed.left, 0.02);
            EXPECT_NEAR(box.top, designed.top, 0.02);
            EXPECT_NEAR(box.right, designed.right, 0.02);
            EXPECT_NEAR(box.bottom, designed.bottom, 0.02);
        }
    }
}

TEST(AlvesundExport, ATourExportedTwiceIsTheSameAndItsSongStartsWhenAskedFor) {
    const ScratchFolder folder;
    linkProduction();
    // B asks the jukebox for the second song, Low Tide, at 2 s: frame 60 at 30 frames a second.
    writeFile("input.txt", "2000 60 key down b\n2020 61 key up b\n");
    for (const char* video : {"tour1.mkv", "tour2.mkv"}) {
        ASSERT_EQ(runAlvesund({"--size", "320x180", "--samples", "0", "--export", video, "--fps", "30", "--frames",
                               "120", "--input", "input.txt"}),
                  0)
            << readFile("stderr.txt");
    }
    EXPECT_TRUE(logContains("requesting song Low Tide with filename low_tide.ogg"));
    // The pictures and the sound were joined; nothing of the way there is left.
    for (const auto& entry : fs::directory_iterator(".")) EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    const auto frameDigests = [](const std::string& video) {
        return std::system(("ffmpeg -v error -i " + video + " -f framemd5 " + video + ".md5").c_str()) == 0
                   ? readFile(video + ".md5")
                   : std::string();
    };
    const std::string first = frameDigests("tour1.mkv");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, frameDigests("tour2.mkv"));
    // 120 pictures and the sound's packets, one line each.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 120) << first;

    // A stretch of the song a little after its start, looked for in the soundtrack's second to
    // third second: found 2 s after the start of the video's sound, to a frame.
    const auto soundtrack = sound_offset::decode("tour1.mkv", 1.0, 2.0);
    const auto song = sound_offset::decode("data/audio/low_tide.ogg", 0.2, 0.5);
    ASSERT_FALSE(soundtrack.empty());
    ASSERT_FALSE(song.empty());
    const double foundAt = 1.0 + sound_offset::bestLag(soundtrack, song, 0, sound_offset::kRate * 3 / 2) /
                                     static_cast<double>(sound_offset::kRate);
    EXPECT_NEAR(foundAt - 0.2, 2.0, 1.0 / 30);
}
