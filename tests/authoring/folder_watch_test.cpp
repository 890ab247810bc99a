// Reload on save with real files and the real inotify: the three ways editors save, bursts,
// and the backup files they leave beside the author's files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "authoring/change_burst.h"
#include "authoring/script_watch.h"
#include "platform/file_listing.h"
#include "support/scratch_folder.h"

using democore::ChangeBurst;
using democore::ScriptWatch;
namespace fs = std::filesystem;

namespace {

void write(const std::string& path, const std::string& text) { ScratchFolder::writeFile(path, text); }

// A production folder with a script and one shader pair.
void makeData() {
    write("data/script.txt", "namespace a\n{\n\tfloat x = 1\n}\n");
    write("data/shaders/a.vs", "void main() {}\n");
    write("data/shaders/a.fs", "void main() {}\n");
}

// Polls the watch as the frame loop does, with a clock the test moves: `quiet` polls after the
// last event the quiet time has passed. Returns how many reloads came due.
int pollReloads(ScriptWatch& watch, std::uint32_t& now, int polls = 5) {
    int reloads = 0;
    for (int i = 0; i < polls; ++i) {
        // The kernel queues events at once, but give it a moment between polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now += 100;
        if (watch.reloadDue(now)) ++reloads;
    }
    return reloads;
}

// A production folder with the watch on it, quiet for 200 ms, and the test's clock.
class ScriptWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeData();
        watch = std::make_unique<ScriptWatch>("data/script.txt", "data/shaders/", 200);
        ASSERT_TRUE(watch->ok());
    }

    ScratchFolder folder;
    std::unique_ptr<ScriptWatch> watch;
    std::uint32_t now = 10000;
};

}  // namespace

TEST(ChangeBurst, OneActionPerBurstOnceItHasBeenQuiet) {
    ChangeBurst burst(200);
    EXPECT_FALSE(burst.settled(1000));  // nothing happened
    burst.noteChange(1000);
    burst.noteChange(1150);  // the same burst: the quiet time starts again
    EXPECT_FALSE(burst.settled(1349));
    EXPECT_TRUE(burst.settled(1350));
    EXPECT_FALSE(burst.settled(5000));  // once only
    // Across the 32-bit clock's wrap.
    burst.noteChange(0xFFFFFFF0u);
    EXPECT_FALSE(burst.settled(0x00000010u));
    EXPECT_TRUE(burst.settled(0x000000C8u));
}

TEST(EditorBackupNames, BackupSwapAndLockFilesAreNotTheAuthorsFiles) {
    const struct {
        const char* name;
        bool backup;
    } cases[] = {
        {"glow.fs~", true},       {"#glow.fs#", true},     {".#glow.fs", true},     {".glow.fs.swp", true},
        {".script.txt.swo", true}, {".glow.fs.svz", true},  {"glow.fs", false},      {"glow.vs", false},
        {"#glow.fs", false},      {"glow#", false},        {".swp", false},         {"notes.swp", false},
        {"~glow.fs", false},      {"script.txt", false},   {".hidden.fs", false},   {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::isEditorBackupName(c.name), c.backup) << c.name;
}

TEST(EditorBackupNames, ShaderListingLeavesThemOut) {
    ScratchFolder folder;
    makeData();
    for (const char* backup : {"a.fs~", "#a.fs#", "a.vs~"}) write(std::string("data/shaders/") + backup, "old");
    const auto vertex = platform::withoutEditorBackups(platform::listFiles("data/shaders/*.vs", true));
    const auto fragment = platform::withoutEditorBackups(platform::listFiles("data/shaders/*.fs", true));
    ASSERT_EQ(vertex.size(), 1u);
    ASSERT_EQ(fragment.size(), 1u);
    EXPECT_EQ(vertex[0].realName, "a.vs");
    EXPECT_EQ(fragment[0].realName, "a.fs");
}

TEST_F(ScriptWatchTest, EveryWayOfSavingReloadsOnce) {
    EXPECT_EQ(pollReloads(*watch, now), 0) << "nothing saved yet";

    struct Save {
        const char* how;
        void (*save)();
        const char* changed;
    };
    const Save saves[] = {
        {"written in place", [] { std::ofstream("data/script.txt", std::ios::app) << "; more\n"; }, "data/script.txt"},
        {"renamed over",
         [] {
             write("data/script.txt.new", "namespace a\n{\n\tfloat x = 2\n}\n");
             fs::rename("data/script.txt.new", "data/script.txt");
         },
         "data/script.txt"},
        {"deleted and created",
         [] {
             fs::remove("data/script.txt");
             write("data/script.txt", "namespace a\n{\n\tfloat x = 3\n}\n");
         },
         "data/script.txt"},
        {"a shader written in place", [] { write("data/shaders/a.fs", "void main() { }\n"); }, "data/shaders/a.fs"},
        {"a new shader", [] { write("data/shaders/b.vs", "void main() {}\n"); }, "data/shaders/b.vs"},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.how);
        s.save();
        EXPECT_EQ(pollReloads(*watch, now), 1);
        EXPECT_NE(std::find(watch->changedFiles().begin(), watch->changedFiles().end(), s.changed),
                  watch->changedFiles().end());
    }
    // After the delete-then-create above the script is still being watched.
    write("data/script.txt", "namespace a\n{\n}\n");
    EXPECT_EQ(pollReloads(*watch, now), 1);
}

TEST_F(ScriptWatchTest, ABurstOfSavesIsOneReload) {
    // Writes 50 ms apart by the test's clock: never quiet for 200 ms until the last.
    for (int i = 0; i < 8; ++i) {
        write(i % 2 ? "data/shaders/a.vs" : "data/script.txt", "x" + std::to_string(i));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        now += 50;
        EXPECT_FALSE(watch->reloadDue(now)) << "write " << i;
    }
    EXPECT_EQ(pollReloads(*watch, now), 1);
    EXPECT_EQ(watch->changedFiles().size(), 2u);
}

TEST_F(ScriptWatchTest, BackupFilesAndOtherFilesAreIgnored) {
    write("data/script.txt~", "old");
    write("data/#script.txt#", "autosave");
    write("data/.script.txt.swp", "swap");
    write("data/shaders/a.fs~", "old");
    write("data/shaders/.a.fs.swp", "swap");
    write("data/notes.txt", "not the script");
    write("data/script.txt.tmp", "a writer's temporary file");
    EXPECT_EQ(pollReloads(*watch, now), 0);
}

TEST_F(ScriptWatchTest, AShaderFolderRemovedAndMadeAgainIsWatchedAgain) {
    fs::remove_all("data/shaders");
    EXPECT_EQ(pollReloads(*watch, now), 1);
    write("data/shaders/a.vs", "void main() {}\n");
    EXPECT_EQ(pollReloads(*watch, now), 1);
    write("data/shaders/a.fs", "void main() {}\n");
    EXPECT_EQ(pollReloads(*watch, now), 1);
}
