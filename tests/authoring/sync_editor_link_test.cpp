// The link to a sync editor against a peer written here from the protocol: a real listening
// socket that greets, sends keys, rows, pauses and saves, reads the demo's requests, closes and
// comes back. Nothing in the link waits, so every step is pumped with update() until it shows.
#include "authoring/sync_editor_link.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/sync_editor_peer.h"

using democore::SyncEditorLink;
using namespace sync_peer;

namespace {

// Updates the link at the given clock reading until `done` holds (or a generous number of tries).
bool pump(SyncEditorLink& link, long long nowMs, const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
        link.update(nowMs);
        if (done()) return true;
        ::usleep(1000);
    }
    return false;
}

const std::vector<std::string> kNames = {"Velmora:textglowalpha", "Velmora:campos.x", "Velmora:fog.g"};

struct Seen {
    std::vector<std::uint32_t> rows;
    std::vector<bool> pauses;
    int saves = 0;
};

SyncEditorLink::Handlers recordInto(Seen& seen) {
    return {[&seen](std::uint32_t row) { seen.rows.push_back(row); },
            [&seen](bool paused) { seen.pauses.push_back(paused); }, [&seen] { ++seen.saves; }};
}

// A link connected to the peer, the peer having read its requests and greeted back.
void connect(SyncEditorLink& link, EditorPeer& peer, long long nowMs) {
    link.update(nowMs);
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.readGreetingAndRequests(kNames.size()), kNames);
    peer.write(text("hello, demo!"));
    ASSERT_TRUE(pump(link, nowMs, [&] { return link.connected(); }));
}

}  // namespace

TEST(SyncEditorLink, AsksForItsTracksAndFollowsTheEditorsCommands) {
    LogCapture log;
    EditorPeer peer;
    Seen seen;
    SyncEditorLink link("127.0.0.1", peer.port(), kNames, recordInto(seen));
    connect(link, peer, 0);

    peer.write(Bytes{4, 1} + Bytes{3} + word(64) + setKey(0, 0, 3.0f, 1) + setKey(0, 80, 0.5f, 0) +
               setKey(2, 8, 0.25f, 0));
    ASSERT_TRUE(pump(link, 0, [&] { return link.track(2).valueAt(0).has_value(); }));
    EXPECT_EQ(seen.pauses, std::vector<bool>{true});
    EXPECT_EQ(seen.rows, std::vector<std::uint32_t>{64});
    EXPECT_FLOAT_EQ(*link.track(0).valueAt(40), 1.75f);
    EXPECT_FALSE(link.track(1).valueAt(0).has_value());

    peer.write(Bytes{1} + word(0) + word(80) + Bytes{4, 0} + Bytes{5});
    ASSERT_TRUE(pump(link, 0, [&] { return seen.saves == 1; }));
    EXPECT_EQ(link.track(0).keys().size(), 1u);
    EXPECT_EQ(seen.pauses, (std::vector<bool>{true, false}));

    // The demo tells its row once per change.
    link.tellRow(100);
    link.tellRow(100);
    link.tellRow(101);
    EXPECT_EQ(peer.read(10), Bytes{3} + word(100) + Bytes{3} + word(101));
}

TEST(SyncEditorLink, AnEditorThatClosesKeepsItsKeysAndIsFoundAgainASecondLater) {
    LogCapture log;
    EditorPeer peer;
    Seen seen;
    SyncEditorLink link("127.0.0.1", peer.port(), kNames, recordInto(seen));
    connect(link, peer, 0);
    peer.write(setKey(0, 0, 2.0f, 0));
    ASSERT_TRUE(pump(link, 0, [&] { return link.track(0).valueAt(0).has_value(); }));

    log.clear();
    peer.hangUp();
    ASSERT_TRUE(pump(link, 100, [&] { return !link.connected(); }));
    EXPECT_FLOAT_EQ(*link.track(0).valueAt(0), 2.0f);
    // Within the second after the last try nothing is tried; then the editor is found again and
    // sends its keys anew.
    link.update(900);
    EXPECT_FALSE(peer.accept(50));
    connect(link, peer, 1000);
    EXPECT_FALSE(link.track(0).valueAt(0).has_value());
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("closed"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Connected"), std::string::npos) << lines[1];
}

TEST(SyncEditorLink, NoEditorListeningIsSaidOnceAndTriedEverySecond) {
    LogCapture log;
    EditorPeer peer;
    const std::uint16_t port = peer.port();
    peer.stopListening();
    Seen seen;
    SyncEditorLink link("127.0.0.1", port, kNames, recordInto(seen));
    for (long long now = 0; now <= 3000; now += 250) {
        for (int i = 0; i < 20; ++i) link.update(now);
    }
    EXPECT_FALSE(link.connected());
    EXPECT_EQ(log.messages().size(), 1u);

    // The editor starts between two tries: nothing until the next one, a second after the last.
    peer.listen(port);
    link.update(3500);
    link.update(3999);
    EXPECT_FALSE(peer.accept(50));
    connect(link, peer, 4000);
}

TEST(SyncEditorLink, AStreamThatIsNotTheProtocolEndsTheConnectionNotTheProgram) {
    struct Case {
        const char* what;
        Bytes stream;
    };
    const std::vector<Case> cases = {
        {"unknown command", Bytes{9}},
        {"key on a track never asked for", setKey(3, 0, 1.0f, 0)},
        {"unknown interpolation", setKey(0, 0, 1.0f, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EditorPeer peer;
        Seen seen;
        SyncEditorLink link("127.0.0.1", peer.port(), kNames, recordInto(seen));
        connect(link, peer, 0);
        log.clear();
        peer.write(Bytes{3} + word(5) + c.stream + Bytes{3} + word(6));
        ASSERT_TRUE(pump(link, 0, [&] { return !link.connected(); }));
        EXPECT_EQ(seen.rows, std::vector<std::uint32_t>{5});
        EXPECT_EQ(log.messages().size(), 1u);
        // The peer sees its connection closed.
        EXPECT_TRUE(peer.read(1).empty());
    }
}
