// A run keyed from a sync editor, against a peer written from the protocol: the script's numbers
// are asked for as tracks, a keyed track lays its value over its parameter and a track without
// keys leaves it alone, the editor's row and pause reach the demo's clock, the demo tells its row,
// the editor's save writes the keyed tracks as splines bound in the script that play the same
// once the session has ended, and a reload that adds a parameter asks for its track.
#include "authoring/sync_editor_session.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/demo_system.h"
#include "core/inert_production.h"
#include "params/params.h"
#include "script/parameter_edits.h"
#include "script/script_loader.h"
#include "splines/spline_drafts.h"
#include "splines/spline_values.h"
#include "support/log_capture.h"
#include "support/scratch_folder.h"
#include "support/sync_editor_peer.h"

using namespace democore;
using namespace sync_peer;

namespace {

const char* const kScript =
    "namespace Velmora\n"
    "{\n"
    "\tfloat textglowalpha = 1\n"
    "\tcolor3 fog = 0.1 0.2 0.3   ; the haze\n"
    "}\n";

class SyncSession : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        ScratchFolder::writeFile("data/script.txt", kScript);
        Params::instance().setTimedValueSource(demomath::splineValueSource());
        load();
    }
    void TearDown() override {
        reset();
        DemoSystem::instance().setPaused(false);
        DemoSystem::instance().clock().setTime(0);
    }
    static void reset() {
        Params::instance().reset();
        Params::instance().setTimedValueSource({});
        ParameterEdits::instance().clear();
        demomath::SplineDrafts::instance().clear();
    }
    static void load() {
        InertProduction production;
        ScriptLoader loader;
        ASSERT_TRUE(loader.load("data/script.txt", production));
    }
    // Frames until `done` holds (or a generous number of them).
    static bool frames(SyncEditorSession& session, const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            session.frame(0);
            if (done()) return true;
            ::usleep(1000);
        }
        return false;
    }
    // The name of the next get-track request, past the rows the demo tells.
    static std::string requestedName(EditorPeer& peer) {
        Bytes head = peer.read(5);
        while (head.size() == 5 && head[0] == 3) head = peer.read(5);
        if (head.size() != 5 || head[0] != 2) return "";
        const Bytes name = peer.read(std::uint32_t{head[3]} << 8 | head[4]);
        return std::string(name.begin(), name.end());
    }

    ScratchFolder folder;
    LogCapture log;
};

}  // namespace

TEST_F(SyncSession, KeysRowsAndPausesFromTheEditorReachTheParametersAndTheClock) {
    EditorPeer peer;
    // 120 beats a minute at 8 rows a beat: 16 rows a second.
    auto session = std::make_unique<SyncEditorSession>("127.0.0.1", peer.port(), rocket::RowTiming{120, 8});
    session->frame(0);
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.readGreetingAndRequests(4),
              (std::vector<std::string>{"Velmora:textglowalpha", "Velmora:fog.r", "Velmora:fog.g", "Velmora:fog.b"}));
    peer.write(text("hello, demo!") + Bytes{4, 1} + Bytes{3} + word(32) + setKey(0, 0, 0.25f, 0) +
               setKey(2, 16, 0.0f, 1) + setKey(2, 48, 1.0f, 0));
    DemoSystem& system = DemoSystem::instance();
    ASSERT_TRUE(frames(*session, [&] { return system.getTime() == 2000; }));
    EXPECT_TRUE(system.clock().isPaused());
    ASSERT_TRUE(frames(*session, [&] { return Params::instance().getFloat("velmora", "textglowalpha") == 0.25f; }));
    // Row 32 is halfway between fog.g's keys; fog.r and fog.b have none and stay the script's.
    const Color3 fog = Params::instance().getColor3("velmora", "fog");
    EXPECT_FLOAT_EQ(fog.r, 0.1f);
    EXPECT_FLOAT_EQ(fog.g, 0.5f);
    EXPECT_FLOAT_EQ(fog.b, 0.3f);

    // Playing again, the demo tells its row as it moves on.
    peer.write(Bytes{4, 0});
    ASSERT_TRUE(frames(*session, [&] { return !system.clock().isPaused(); }));
    system.clock().setTime(2500);
    session->frame(0);
    EXPECT_EQ(peer.read(10), Bytes{3} + word(32) + Bytes{3} + word(40));
    session.reset();
    EXPECT_FLOAT_EQ(Params::instance().getFloat("velmora", "textglowalpha"), 1.0f);
    EXPECT_FLOAT_EQ(Params::instance().getColor3("velmora", "fog").g, 0.2f);
}

// The editor's save: each keyed track, and only those, becomes a keyed spline named after its
// number and bound in the script's line, so the values are the same with the editor gone.
TEST_F(SyncSession, SaveTracksWritesKeyedSplinesBoundInTheScriptThatPlayTheSameWithoutTheEditor) {
    EditorPeer peer;
    auto session = std::make_unique<SyncEditorSession>("127.0.0.1", peer.port(), rocket::RowTiming{120, 8});
    session->frame(0);
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(peer.readGreetingAndRequests(4).size(), 4u);
    peer.write(text("hello, demo!") + setKey(0, 0, 0.25f, 3) + setKey(0, 8, 0.75f, 0) + setKey(2, 16, 0.0f, 2) +
               setKey(2, 48, 1.0f, 0));
    const int times[] = {0, 400, 500, 1000, 1500, 2000, 3000, 4000};
    std::vector<std::pair<float, float>> keyed;
    ASSERT_TRUE(frames(*session, [&] { return session->link().track(2).keys().size() == 2; }));
    for (int t : times) {
        DemoSystem::instance().clock().setTime(t);
        keyed.emplace_back(Params::instance().getFloat("velmora", "textglowalpha"),
                           Params::instance().getColor3("velmora", "fog").g);
    }

    peer.write(Bytes{5});
    ASSERT_TRUE(frames(*session, [&] { return ParameterEdits::instance().empty() && log.text().find("Sync editor: saved") != std::string::npos; }));
    const std::string script = ScratchFolder::readFile("data/script.txt");
    EXPECT_NE(script.find("\tfloat textglowalpha = spline velmora_textglowalpha\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\tcolor3 fog = 0.1 spline velmora_fog_g 0.3   ; the haze\n"), std::string::npos) << script;
    EXPECT_NE(ScratchFolder::readFile("data/splines/velmora_fog_g.txt").find("type = 6"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("data/splines/velmora_fog_r.txt")) << "a track without keys is no curve";

    // Without the editor, a fresh load of what was saved gives the same values.
    session.reset();
    reset();
    Params::instance().setTimedValueSource(demomath::splineValueSource());
    load();
    for (std::size_t i = 0; i < std::size(times); ++i) {
        DemoSystem::instance().clock().setTime(times[i]);
        EXPECT_NEAR(Params::instance().getFloat("velmora", "textglowalpha"), keyed[i].first, 1e-6) << times[i];
        EXPECT_NEAR(Params::instance().getColor3("velmora", "fog").g, keyed[i].second, 1e-6) << times[i];
    }
    EXPECT_NE(keyed.front().first, keyed.back().first) << "the keys should move the value";
}

// A script reload that adds a parameter asks for its track on the connection there is; the
// tracks already there keep their indices and keys.
TEST_F(SyncSession, AReloadThatAddsAParameterAsksForItsTrack) {
    EditorPeer peer;
    SyncEditorSession session("127.0.0.1", peer.port(), rocket::RowTiming{120, 8});
    session.frame(0);
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(peer.readGreetingAndRequests(4).size(), 4u);
    peer.write(text("hello, demo!") + setKey(0, 0, 0.5f, 0));
    ASSERT_TRUE(frames(session, [&] { return Params::instance().getFloat("velmora", "textglowalpha") == 0.5f; }));

    ScratchFolder::writeFile("data/script.txt", "namespace velmora\n{\n\tfloat textglowalpha = 1\n\tfloat haze = 2\n}\n");
    load();
    session.frame(0);
    EXPECT_EQ(requestedName(peer), "Velmora:haze");
    peer.write(setKey(4, 0, 7.0f, 0));
    ASSERT_TRUE(frames(session, [&] { return Params::instance().getFloat("velmora", "haze") == 7.0f; }));
    EXPECT_FLOAT_EQ(Params::instance().getFloat("velmora", "textglowalpha"), 0.5f);
}
