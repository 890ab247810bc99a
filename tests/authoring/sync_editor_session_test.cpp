// A run keyed from a sync editor, against a peer written from the protocol: the script's numbers
// are asked for as tracks, a keyed track lays its value over its parameter and a track without
// keys leaves it alone, the editor's row and pause reach the demo's clock, the demo tells its row,
// the editor's save writes the keyed tracks, and the parameters are the script's again once the
// session ends.
#include "authoring/sync_editor_session.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/demo_system.h"
#include "core/rocket_file.h"
#include "params/params.h"
#include "support/log_capture.h"
#include "support/sync_editor_peer.h"

using namespace democore;
using namespace sync_peer;

namespace {

class SyncSession : public ::testing::Test {
protected:
    void SetUp() override {
        Params::instance().reset();
        Params::instance().addFloat("velmora", "textglowalpha", 1.0f);
        Params::instance().addColor3("velmora", "fog", Color3(0.1f, 0.2f, 0.3f));
    }
    void TearDown() override {
        Params::instance().reset();
        DemoSystem::instance().setPaused(false);
        DemoSystem::instance().clock().setTime(0);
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

    LogCapture log;
};

}  // namespace

TEST_F(SyncSession, KeysRowsAndPausesFromTheEditorReachTheParametersAndTheClock) {
    EditorPeer peer;
    // 120 beats a minute at 8 rows a beat: 16 rows a second.
    auto session = std::make_unique<SyncEditorSession>("127.0.0.1", peer.port(), rocket::RowTiming{120, 8},
                                                        "saved.rocket");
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

    // The editor's save writes the keyed tracks, and only those, as an editor's file.
    peer.write(Bytes{5});
    ASSERT_TRUE(frames(*session, [&] { return std::filesystem::exists("saved.rocket"); }));
    const std::optional<rocket::SyncFile> saved = rocket::readSyncFile("saved.rocket");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->tracks.size(), 2u);
    EXPECT_EQ(saved->tracks[0].name, "Velmora:textglowalpha");
    EXPECT_EQ(saved->tracks[1].name, "Velmora:fog.g");
    EXPECT_EQ(saved->tracks[1].track.keys(), (std::vector<rocket::Key>{{16, 0.0f, rocket::Interpolation::linear},
                                                                        {48, 1.0f, rocket::Interpolation::step}}));

    session.reset();
    EXPECT_FLOAT_EQ(Params::instance().getFloat("velmora", "textglowalpha"), 1.0f);
    EXPECT_FLOAT_EQ(Params::instance().getColor3("velmora", "fog").g, 0.2f);
}
