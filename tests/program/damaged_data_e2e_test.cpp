// The production run with one of its files damaged: missing, empty, cut in half, garbage, or a
// folder in its place. Every run ends normally, says what was wrong in the log, and where the
// damaged file is not what the frame shows, the captured frame still shows the picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/read_file.h"
#include <vector>

#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;

// image1.jpg is shown in full from 5 s to 50 s; nothing else covers it at 20 s.
constexpr int kFrameTime = 20000;

// The order of these values is also the order of DamagedFile::lines, because the test indexes that
// list with static_cast of the Damage, so Garbage (3) picks the fourth line.
enum class Damage { Missing, Empty, Truncated, Garbage, Folder };

// Supplies the suffix of each run folder's name, so every file and damage pair gets a folder of
// its own, such as "noise_truncated"; the empty name after the switch is reached only for a value
// outside the five.
const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::Missing: return "missing";
        case Damage::Empty: return "empty";
        case Damage::Truncated: return "truncated";
        case Damage::Garbage: return "garbage";
        case Damage::Folder: return "folder";
    }
    return "";
}

// A run folder whose data/ links to the production's, except for `damaged` (relative to
// data/), which is made anew in the given state.
fs::path makeRunFolder(const std::string& name, const std::string& damaged, Damage damage) {
    const fs::path folder = fs::current_path() / name;
    const fs::path source = fs::path(ENGINE_SOURCE_DIR) / "data";
    // The folder is wiped first so nothing left from an earlier run hides or adds damage.
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    const fs::path damagedPath = fs::path(damaged);
    // The first component of the damaged path: "graphics" for "graphics/image1.jpg", or the whole
    // name for a top-level file such as "script.txt".
    const std::string damagedPart = damagedPath.begin()->string();
    for (const auto& entry : fs::directory_iterator(source)) {
        const std::string part = entry.path().filename().string();
        // A damaged file in a subfolder gets a real subfolder here, holding links to all its
        // siblings, so only that one file differs; a damaged top-level entry is simply not linked.
        if (part == damagedPart && damagedPath.has_parent_path()) {
            // The folder holding the damaged file: every other file linked one by one.
            fs::create_directory(folder / "data" / part);
            for (const auto& file : fs::directory_iterator(entry.path())) {
                if (file.path().filename() != damagedPath.filename())
                    fs::create_symlink(file.path(), folder / "data" / part / file.path().filename());
            }
        } else if (part != damagedPart) {
            fs::create_symlink(entry.path(), folder / "data" / part);
        }
    }
    // With no damaged path every entry of data/ is linked and the folder is the undamaged
    // production.
    if (damaged.empty()) return folder;
    // The original contents are read from the source tree, not through the links; only Truncated
    // uses them.
    const std::string whole = readFile(source / damaged);
    const fs::path target = folder / "data" / damaged;
    switch (damage) {
        // Leaving the file out of the links above is the whole of this damage.
        case Damage::Missing: break;
        case Damage::Empty: std::ofstream(target, std::ios::binary); break;
        // Keeps the first half, rounded down: a 1001-byte file keeps 500 bytes.
        case Damage::Truncated: std::ofstream(target, std::ios::binary) << whole.substr(0, whole.size() / 2); break;
        case Damage::Garbage: {
            std::string garbage(4096, '\0');
            // The bytes come from a fixed formula, so every run writes the same 4096 bytes, each
            // below 251.
            for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
            std::ofstream(target, std::ios::binary) << garbage;
            break;
        }
        case Damage::Folder: fs::create_directory(target); break;
    }
    return folder;
}

int runProgram(const fs::path& folder) {
    // The dummy audio driver lets the run go without a sound device; stdout and stderr land in
    // output.txt, which is printed when the exit code is wrong.
    const std::string command = "SDL_AUDIODRIVER=dummy " + std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " +
                                folder.string() + " --windowed --size 320x180 --samples 0 --step 40 --start " +
                                std::to_string(kFrameTime) + " --frames 2 --capture " + (folder / "frames").string() +
                                " > " + (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // A run ended by a signal, or one the shell could not start normally, gives -1 so it never
    // passes as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> logMessages(const fs::path& folder) {
    std::vector<std::string> messages;
    std::istringstream in(readFile(folder / "log.txt"));
    // Drops the 24-character time stamp; a line no longer than that becomes empty and so starts
    // with no expected message.
    for (std::string line; std::getline(in, line);) messages.push_back(line.size() > 24 ? line.substr(24) : "");
    return messages;
}

double meanDifference(const DecodedPng& a, const DecodedPng& b) {
    // Different sizes or a missing frame count as 255, the largest possible difference, so they
    // fail the comparison below.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

// The mean channel value, 0 for a frame that could not be read, so a missing capture fails the
// brightness check.
double brightness(const DecodedPng& frame) {
    double sum = 0.0;
    for (unsigned char c : frame.rgb) sum += c;
    return frame.rgb.empty() ? 0.0 : sum / static_cast<double>(frame.rgb.size());
}

struct DamagedFile {
    const char* path;       // inside data/
    bool frameUnaffected;   // the captured frame must still match the undamaged one
    // The log line each damage must produce, in the order of Damage.
    std::vector<std::string> lines;
};

TEST(DamagedData, EveryRunEndsNormallyAndSaysWhatWasWrong) {
    const fs::path baseFolder = makeRunFolder("undamaged", "", Damage::Missing);
    ASSERT_EQ(runProgram(baseFolder), 0) << readFile(baseFolder / "output.txt");
    const DecodedPng base = readPng((baseFolder / "frames" / "frame_000000.png").string());
    ASSERT_EQ(base.width, 320);
    // A dark baseline would let a damaged image or script pass the frame comparison unnoticed.
    ASSERT_GT(brightness(base), 20.0) << "the picture is not on screen at the chosen time";

    const std::string script = "cannot open script file data/script.txt for reading!";
    const std::string noFragment = "Error! vertex shader noise.vs has no fragment shader, skipped";
    const std::string shaderLog = "output from shader program:";
    const std::string picture = "loading image data/graphics/image1.jpg failed!";
    const std::string unbound = "trying to bind texture image1.jpg that does not exist!";
    const std::string noFont = "Could not open file data/fonts/testi2.fntfor reading";
    const std::string noGlyphs = "font description data/fonts/testi2.fnt defines no glyphs";
    const std::string song = "Cannot decode sound stream data/audio/vantrelle.ogg: ";
    const std::string noSong = "Cannot load sound stream data/audio/vantrelle.ogg";
    // Each list follows Damage: Missing, Empty, Truncated, Garbage, Folder; an empty script, for
    // example, must log that there is nothing to play.
    const DamagedFile files[] = {
        {"script.txt", false,
         {script, "script data/script.txt is empty: nothing to play", "Parsing done!",
          "!! parse error on line(", script}},
        {"shaders/noise.fs", true, {noFragment, shaderLog, shaderLog, shaderLog, noFragment}},
        {"graphics/image1.jpg", false, {unbound, picture, picture, picture, unbound}},
        {"fonts/testi2.fnt", true, {noFont, noGlyphs, "adding font = textfont", noGlyphs, noFont}},
        {"audio/vantrelle.ogg", true, {noSong, song, song, song, noSong}},
    };
    for (const DamagedFile& file : files) {
        for (Damage damage : {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Garbage, Damage::Folder}) {
            const std::string name = std::string(fs::path(file.path).stem().string()) + "_" + damageName(damage);
            SCOPED_TRACE(name);
            const fs::path folder = makeRunFolder(name, file.path, damage);
            EXPECT_EQ(runProgram(folder), 0) << readFile(folder / "output.txt");
            const std::vector<std::string> messages = logMessages(folder);
            const std::string& expected = file.lines[static_cast<std::size_t>(damage)];
            bool found = false;
            // rfind at position 0 is a prefix test, so the sound lines ending in ": " match
            // whatever decoder message follows them.
            for (const std::string& line : messages) found = found || line.rfind(expected, 0) == 0;
            EXPECT_TRUE(found) << "no line starting with: " << expected;
            // Damage to the script or to image1.jpg changes what is shown, so for those only the
            // exit code and the log are checked.
            if (file.frameUnaffected) {
                const DecodedPng frame = readPng((folder / "frames" / "frame_000000.png").string());
                // Below 4 per channel byte on average the frame counts as the undamaged picture.
                EXPECT_LT(meanDifference(frame, base), 4.0);
            }
        }
    }
}

}  // namespace
