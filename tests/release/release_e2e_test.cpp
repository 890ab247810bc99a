// The party archives as a viewer gets them: made by scripts/release.sh from this build (the test
// fixture "release_archives"), unpacked and played on a minimal Debian desktop root that has no
// development package, no SDL2, GLEW, libebur128, aubio or ffmpeg.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "release/elf_requirements.h"
#include "support/png_reader.h"
#include "support/read_file.h"

namespace {

namespace fs = std::filesystem;

// These paths are fixed by the build; every test that loops goes over both productions in
// kProductions.
const fs::path kArchives = RELEASE_ARCHIVES_DIR;
const fs::path kDesktopRoot = RELEASE_DESKTOP_ROOT;
const fs::path kSource = ENGINE_SOURCE_DIR;
const char* const kProductions[] = {"vantrelle", "alvesund"};

// The result is the shell's exit code, or -1 when the process did not exit normally (for example
// when a signal killed it), so that case is never taken for 0.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep a path with spaces, such as "party files", as one shell word.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// "vantrelle", for example, maps to kArchives/vantrelle-linux-x86_64.zip.
fs::path archiveOf(const std::string& production) { return kArchives / (production + "-linux-x86_64.zip"); }

// Unpacks an archive into folder (made fresh); the production's folder inside it.
fs::path unpack(const std::string& production, const fs::path& folder) {
    // The folder is emptied first so that files from an earlier unpack cannot count towards the
    // one-folder check.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // EXPECT rather than ASSERT, because the function returns a value; a failed unzip is reported,
    // and the test then fails on the missing files.
    EXPECT_EQ(shell("unzip -q " + quoted(archiveOf(production)) + " -d " + quoted(folder)), 0);
    // The archive holds one top folder named after the production.
    return folder / production;
}

// The file has one glob pattern per line; empty lines and lines starting with # are skipped.
std::vector<std::string> systemLibraryPatterns() {
    std::vector<std::string> patterns;
    std::istringstream in(readFile(kSource / "scripts/release/system-libraries.txt"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') patterns.push_back(line);
    }
    return patterns;
}

// fnmatch is called without flags, so a pattern such as libm.so.* matches libm.so.6.
bool onTheSystemList(const std::string& library, const std::vector<std::string>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return fnmatch(pattern.c_str(), library.c_str(), 0) == 0; });
}

// Runs a shell script inside the desktop root under a virtual X server of the root's own, as the
// viewer: `home` (on this machine) is the viewer's home, /home/viewer; extra holds further
// bubblewrap options. Standard output and error go to home/output.txt.
int inDesktopRoot(const fs::path& home, const std::string& script, const std::string& extra = "") {
    // With set -e the script stops at its first failing command, so that command's failure becomes
    // the exit code.
    std::ofstream(home / "run.sh") << "set -e\n" << script << "\n";
    // The root is mounted read-only as /, with fresh tmpfs mounts for /tmp, /run, the xkb cache,
    // /home and /media. home is then bound writable at /home/viewer, and extra comes after these
    // so it can mount over them. xvfb-run -a picks a free display and provides a 24-bit screen
    // with GLX; the audio driver is set to dummy.
    return shell("bwrap --ro-bind " + quoted(kDesktopRoot) + " / --dev /dev --proc /proc --tmpfs /tmp --tmpfs /run" +
                 " --tmpfs /var/lib/xkb --tmpfs /home --tmpfs /media --bind " + quoted(home) + " /home/viewer " + extra +
                 " --setenv HOME /home/viewer --setenv SDL_AUDIODRIVER dummy --chdir / --" +
                 " xvfb-run -a -s '-screen 0 1280x1024x24 +extension GLX' sh /home/viewer/run.sh > " +
                 quoted(home / "output.txt") + " 2>&1");
}

class ReleaseArchive : public testing::Test {
protected:
    void SetUp() override {
        // The test's own folder, emptied of what an earlier run of it left.
        for (const auto& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path());
        for (const char* production : kProductions) {
            // Every test here needs both archives, so a missing archive stops the test in SetUp.
            ASSERT_TRUE(fs::is_regular_file(archiveOf(production))) << archiveOf(production);
        }
    }
    // Only the tests that run the programs call this; the content and ELF checks work without the
    // desktop root.
    void requireDesktopRoot() {
        ASSERT_TRUE(fs::exists(kDesktopRoot / "usr/bin/Xvfb"))
            << kDesktopRoot << " is not there: scripts/release/desktop-root.sh makes it";
    }
};

TEST_F(ReleaseArchive, HoldsOneFolderWithTheProgramTheDataItUsesItsLibrariesAndAnInfoFile) {
    for (const std::string production : kProductions) {
        SCOPED_TRACE(production);
        const fs::path folder = unpack(production, fs::current_path() / production);
        // Exactly one entry sits at the top level of the unpacked archive.
        ASSERT_EQ(std::distance(fs::directory_iterator(folder.parent_path()), fs::directory_iterator()), 1);
        // The owner's execute bit must survive packing and unpacking.
        EXPECT_EQ(fs::status(folder / production).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
        EXPECT_TRUE(fs::is_regular_file(folder / "lib/libvantrelle-dialog.so"));
        EXPECT_TRUE(fs::is_regular_file(folder / "data/script.txt"));
        const std::string info = readFile(folder / "README.txt");
        for (const char* part : {"Drellick", "System requirements", "How to start", "Keys", "Exit codes"}) {
            EXPECT_NE(info.find(part), std::string::npos) << part;
        }
        // Every file and folder in the tree is checked, not only the top level.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind("cau_", 0), 0u) << "an unused picture was shipped: " << entry.path();
            EXPECT_NE(entry.path().extension(), ".analysis") << "the analysis cache was shipped";
        }
    }
    // Both productions are still unpacked here. The first vantrelle is the unpack folder, and the
    // second is the archive's top folder.
    const std::string script = readFile(fs::current_path() / "vantrelle/vantrelle/data/script.txt");
    EXPECT_NE(script.find("developermode = false"), std::string::npos);
    EXPECT_EQ(script.find("developermode = true"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(fs::current_path() / "alvesund/alvesund/tour.input"));
}

TEST_F(ReleaseArchive, EveryElfFileNeedsAtMostGlibc234AndOnlyLibrariesInsideOrOnTheSystemList) {
    const std::vector<std::string> systemLibraries = systemLibraryPatterns();
    ASSERT_FALSE(systemLibraries.empty());
    for (const std::string production : kProductions) {
        const fs::path folder = unpack(production, fs::current_path() / production);
        int elfFiles = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            // Files that are not 64-bit ELF give nullopt and are skipped, so data files are passed
            // over.
            const auto elf = readElfRequirements(entry.path().string());
            if (!elf) continue;
            ++elfFiles;
            const std::string file = fs::relative(entry.path(), folder.parent_path()).string();
            SCOPED_TRACE(file);
            for (const std::string& library : elf->needed) {
                // Each needed library must either be shipped in lib/ or match a pattern for a
                // library the system provides.
                EXPECT_TRUE(fs::exists(folder / "lib" / library) || onTheSystemList(library, systemLibraries))
                    << "needs " << library << ", which is neither inside nor left to the system";
            }
            for (const auto& [library, versions] : elf->versions) {
                for (const std::string& version : versions) {
                    // Vectors compare element by element as numbers: {2, 4} is below {2, 34}, and
                    // {2, 35} is above it.
                    const std::vector<int> glibc = versionNumbers(version, "GLIBC_");
                    if (!glibc.empty()) {
                        EXPECT_LE(glibc, (std::vector<int>{2, 34})) << library << " " << version;
                    }
                    // Any GLIBCXX_ or CXXABI_ requirement calls for libstdc++ to be shipped
                    // alongside.
                    if (version.rfind("GLIBCXX_", 0) == 0 || version.rfind("CXXABI_", 0) == 0) {
                        EXPECT_TRUE(fs::exists(folder / "lib/libstdc++.so.6")) << version << " without libstdc++ inside";
                    }
                }
            }
        }
        // The program, the dialog plug-in and the libraries a desktop lacks (SDL2 and GLEW at least).
        EXPECT_GE(elfFiles, 4) << production;
    }
}

TEST_F(ReleaseArchive, VantrellePlaysToItsEndOnTheDesktopRootWithTheCheckoutsFrames) {
    requireDesktopRoot();
    const fs::path home = fs::current_path() / "home";
    unpack("vantrelle", home / "party files");
    // The program is started from / through a link whose name has spaces, so it is run neither
    // from its own folder nor by its real path.
    fs::create_symlink("party files/vantrelle/vantrelle", home / "play vantrelle");
    const std::string times = "26000,62000,137000";
    // Both runs share these options, so their frames can be compared.
    const std::string options = " --no-dialog --windowed --size 320x180 --samples 0 --step 40 --capture-times " + times;
    // From another folder, through a link, along a path with spaces; stepped to the end time.
    ASSERT_EQ(inDesktopRoot(home, "\"/home/viewer/play vantrelle\"" + options + " --capture /home/viewer/frames"), 0)
        << readFile(home / "output.txt");
    const std::string log = readFile(home / "party files/vantrelle/log.txt");
    EXPECT_NE(log.find("starting demo now!"), std::string::npos) << log;

    // The checkout's own build, at the same settings, up to the last of those moments.
    const fs::path checkoutFrames = fs::current_path() / "checkout-frames";
    // At 40 ms per frame, 3430 frames reach about 137 seconds, just past the last capture time of
    // 137000 ms.
    ASSERT_EQ(shell("SDL_AUDIODRIVER=dummy " + std::string(ENGINE_BINARY_DIR) + "/vantrelle -C " + quoted(kSource) +
                    options + " --frames 3430 --capture " + quoted(checkoutFrames) + " > checkout.txt 2>&1"),
              0)
        << readFile("checkout.txt");
    std::vector<fs::path> released, checkout;
    for (const auto& entry : fs::directory_iterator(home / "frames")) released.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(checkoutFrames)) checkout.push_back(entry.path());
    // The order of directory_iterator is unspecified, so both lists are sorted so that frames pair
    // up by name.
    std::sort(released.begin(), released.end());
    std::sort(checkout.begin(), checkout.end());
    ASSERT_EQ(released.size(), 3u);
    ASSERT_EQ(checkout.size(), 3u);
    for (std::size_t i = 0; i < released.size(); ++i) {
        SCOPED_TRACE(released[i].filename().string());
        EXPECT_EQ(released[i].filename(), checkout[i].filename());
        const DecodedPng ours = readPng(released[i].string());
        const DecodedPng theirs = readPng(checkout[i].string());
        ASSERT_TRUE(ours.ok() && theirs.ok());
        ASSERT_EQ(ours.width, theirs.width);
        ASSERT_EQ(ours.height, theirs.height);
        // A PSNR of at least 45 between the two runs allows small pixel differences instead of
        // demanding identical frames.
        EXPECT_GE(psnr(ours, theirs), 45.0);
    }
}

// The program replays tour.input; the two log lines show that it reached the poem and quit on its
// own.
TEST_F(ReleaseArchive, AlvesundPlaysItsTourToTheEndOnTheDesktopRoot) {
    requireDesktopRoot();
    const fs::path home = fs::current_path() / "home";
    unpack("alvesund", home / "alvesund disk");
    ASSERT_EQ(inDesktopRoot(home, "cd \"/home/viewer/alvesund disk/alvesund\" && ./alvesund --no-dialog --windowed "
                                  "--size 320x240 --samples 0 --step 40 --input tour.input"),
              0)
        << readFile(home / "output.txt");
    const std::string log = readFile(home / "alvesund disk/alvesund/log.txt");
    EXPECT_NE(log.find("switching to poem"), std::string::npos) << log;
    EXPECT_NE(log.find("poem disk quitting.."), std::string::npos) << log;
}

// Binding /dev/null over the GTK 3 library makes it impossible to load. The run must still exit
// with 0, log one line about the missing dialog, and start the demo.
TEST_F(ReleaseArchive, WithoutGtkTheDialogsDefaultsAreTakenAndSaidInOneLine) {
    requireDesktopRoot();
    const fs::path home = fs::current_path() / "home";
    unpack("vantrelle", home / "party");
    // GTK 3 made unreadable, as on a machine without it; no --no-dialog.
    ASSERT_EQ(inDesktopRoot(home, "/home/viewer/party/vantrelle/vantrelle --frames 3",
                            "--ro-bind /dev/null /usr/lib/x86_64-linux-gnu/libgtk-3.so.0"),
              0)
        << readFile(home / "output.txt");
    const std::string log = readFile(home / "party/vantrelle/log.txt");
    EXPECT_NE(log.find("no start-up dialog without GTK 3"), std::string::npos) << log;
    EXPECT_NE(log.find("starting demo now!"), std::string::npos) << log;
}

// The unpacked archive is mounted read-only at /media/stick, so the log cannot go into the
// program's folder. It must go to ~/.local/state/vantrelle, and the program's output must name
// that path.
TEST_F(ReleaseArchive, FromAReadOnlyFolderItPlaysAndSaysWhereItsLogWent) {
    requireDesktopRoot();
    const fs::path home = fs::current_path() / "home";
    const fs::path stick = fs::current_path() / "stick";
    unpack("vantrelle", stick);
    fs::create_directories(home);
    ASSERT_EQ(inDesktopRoot(home, "cd /media/stick/vantrelle && ./vantrelle --no-dialog --windowed --size 320x180 --frames 3",
                            "--ro-bind " + quoted(stick) + " /media/stick"),
              0)
        << readFile(home / "output.txt");
    EXPECT_FALSE(fs::exists(stick / "vantrelle/log.txt"));
    const fs::path log = home / ".local/state/vantrelle/log.txt";
    EXPECT_NE(readFile(home / "output.txt").find("/home/viewer/.local/state/vantrelle/log.txt"), std::string::npos);
    EXPECT_NE(readFile(log).find("starting demo now!"), std::string::npos);
}

// The release script runs on a copy of the source in which only alvesund's script differs from the
// real one.
TEST(ReleaseScript, RefusesAProductionWhoseCheckFindsAnErrorAndLeavesNoArchive) {
    // Alvesund with a song the script names but nobody made; everything else linked to the real data.
    const fs::path source = fs::current_path() / "source";
    fs::remove_all(source);
    fs::create_directories(source / "alvesund/data");
    // Every data entry except script.txt is a symlink to the real data, so the one error is the
    // added song.
    for (const auto& entry : fs::directory_iterator(kSource / "alvesund/data")) {
        if (entry.path().filename() != "script.txt") {
            fs::create_directory_symlink(entry.path(), source / "alvesund/data" / entry.path().filename());
        }
    }
    // A songinfo block is appended that names a file the data folder does not hold.
    std::ofstream(source / "alvesund/data/script.txt")
        << readFile(kSource / "alvesund/data/script.txt") << "\nsonginfo\n{\nfilename = nobody_made_this.ogg\n"
        << "title = Missing\n}\n";
    const fs::path out = fs::current_path() / "out";
    fs::remove_all(out);
    const int exitCode = shell("bash " + quoted(kSource / "scripts/release.sh") + " --build-dir " +
                               quoted(ENGINE_BINARY_DIR) + " --source " + quoted(source) + " --out " + quoted(out) +
                               " alvesund > release.txt 2>&1");
    const std::string said = readFile("release.txt");
    EXPECT_NE(exitCode, 0) << said;
    EXPECT_NE(said.find("nobody_made_this.ogg"), std::string::npos) << said;
    // Besides the nonzero exit and the message naming the missing file, out must hold nothing.
    EXPECT_TRUE(fs::is_empty(out)) << "an archive or a half-made folder was left";
}

}  // namespace
