// vantrelle --beats run as an author runs it: the production's script names a click track as its
// song, the printed blocks are pasted into a copy of that script, and the copy loads without a
// parse error, beats at the clicks' tempo and fires its triggers at the clicks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/inert_production.h"
#include "core/sync_registry.h"
#include "script/script_loader.h"
#include "support/click_track.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

struct Printed {
    int code = -1;
    std::string out;
    std::string err;
};

// The real program with its standard output and error kept.
Printed beats(const std::string& args) {
    const std::string line = e2e::realProgram() + " " + args + " > out.txt 2> err.txt";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, e2e::readFile("out.txt"), e2e::readFile("err.txt")};
}

// The production's script with the click track as its song.
std::string scriptWithSong(const std::string& song) {
    std::string script = e2e::readFile(std::string(ENGINE_SOURCE_DIR) + "/data/script.txt");
    const std::size_t at = script.find("song = vantrelle.ogg");
    EXPECT_NE(at, std::string::npos);
    return script.replace(at, 20, "song = " + song);
}

}  // namespace

TEST(BeatsCommand, PrintsBlocksThatLoadIntoTheScriptAndFireAtTheSongsOnsets) {
    ScratchFolder scratch;
    const clicktrack::Track track;  // 132 bpm from 250 ms: a tempo none of the songs has
    clicktrack::write("data/audio/clicks.wav", track);
    const std::string script = scriptWithSong("clicks.wav");
    e2e::writeFile("data/script.txt", script);
    e2e::writeFile("log.txt", "an earlier run\n");

    const Printed printed = beats("-C . --beats");
    ASSERT_EQ(printed.code, 0) << printed.err;
    EXPECT_TRUE(printed.err.empty()) << printed.err;
    EXPECT_NE(printed.out.find("bpm song\n"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("trigger onsets\n"), std::string::npos) << printed.out;
    EXPECT_TRUE(std::filesystem::exists("data/audio/clicks.wav.analysis"));
    EXPECT_EQ(e2e::readFile("log.txt"), "an earlier run\n");  // not a run: the log is left alone

    e2e::writeFile("pasted.txt", script + "\n" + printed.out);
    democore::InertProduction production;
    democore::ScriptLoader loader;
    (void)loader.load("pasted.txt", production);
    EXPECT_TRUE(loader.problems().empty()) << loader.problems().front();
    democore::SyncRegistry& sync = democore::SyncRegistry::instance();
    const democore::Beat* beat = sync.getBeat("song");
    ASSERT_NE(beat, nullptr);
    EXPECT_NEAR(beat->bpm, track.bpm, 0.5);
    EXPECT_NEAR(beat->offset, track.firstBeatMs, 30);
    const democore::TriggerList* onsets = sync.getTriggers("onsets");
    ASSERT_NE(onsets, nullptr);
    for (double click : clicktrack::clickTimes(track)) {
        const auto hit = std::find_if(onsets->triggers().begin(), onsets->triggers().end(),
                                      [&](const democore::Trigger& t) { return std::abs(t.time - click) <= 30; });
        ASSERT_NE(hit, onsets->triggers().end()) << click;
        EXPECT_GT(onsets->powerAt(hit->time), 0.0f) << click;
    }
    sync.clearAll();

    // The second time the analysis comes from the cache, and says the same.
    const Printed again = beats("-C . --beats");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, printed.out);
}

TEST(BeatsCommand, AGivenFileIsAnalysedWithoutACache) {
    ScratchFolder scratch;
    clicktrack::Track track;
    track.seconds = 6.0;
    track.bpm = 84.0;
    clicktrack::write("take.wav", track);
    const Printed printed = beats("--beats take.wav");
    ASSERT_EQ(printed.code, 0) << printed.err;
    EXPECT_NE(printed.out.find("; timing of take.wav"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("    bpm = 84."), std::string::npos) << printed.out;
    EXPECT_FALSE(std::filesystem::exists("take.wav.analysis"));
}

TEST(BeatsCommand, AMissingOrUndecodableSongEndsWithCodeTwoAndAMessage) {
    ScratchFolder scratch;
    e2e::writeFile("data/script.txt", scriptWithSong("gone.ogg"));
    e2e::writeFile("data/audio/noise.ogg", "not a song at all");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--beats", "vantrelle --beats: cannot read data/audio/gone.ogg\n"},
        {"--beats data/audio/absent.wav", "vantrelle --beats: cannot read data/audio/absent.wav\n"},
        {"--beats=data/audio/noise.ogg", "vantrelle --beats: data/audio/noise.ogg cannot be decoded: "},
    };
    for (const auto& c : cases) {
        const Printed printed = beats(c.args);
        EXPECT_EQ(printed.code, 2) << c.args;
        EXPECT_EQ(printed.err.rfind(c.message, 0), 0u) << c.args << ": " << printed.err;
        EXPECT_TRUE(printed.out.empty()) << c.args;
    }
    // A script that names no song.
    e2e::writeFile("data/script.txt", "democonfig\n{\n    endtime = 1000\n}\n");
    const Printed none = beats("--beats");
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("data/script.txt names no song"), std::string::npos) << none.err;
}
