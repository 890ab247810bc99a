// The shipped production keyed from a sync editor (--rocket), the editor being a peer written in
// the test from the protocol: the program asks for its tracks by name, a key on
// Velmora:textglowalpha draws the very frames the same value in the script draws, the editor's
// save leaves a spline and a binding that draw them again without the editor, its pause holds the
// clock, and an editor that closes is found again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <thread>
#include <vector>

#include "support/shipped_runs.h"
#include "support/replaced_text.h"
#include "support/sync_editor_peer.h"

using namespace sync_peer;

namespace {

// Up to 20.5 s, when "on vantrelle" is half faded in under the glow. The colour flow carries a
// frame for about 65 frames, so a key that reaches the program in the first 100 frames (five
// seconds of demo time) draws the capture as the same value in the script does.
const char* const kTiming = "--start 12000 --step 50 --frames 171";
const std::vector<int> kMoment = {20500};

// Serves one run: reads the program's requests up to `track`, then greets and sends what
// `keys` makes of that track's index; reads on until the program has gone. The names asked for
// are kept.
void serve(EditorPeer& peer, const std::string& track, const std::function<Bytes(std::uint32_t)>& keys,
           std::vector<std::string>& asked) {
    if (!peer.accept(60000)) return;
    const Bytes hello = peer.read(19);
    if (std::string(hello.begin(), hello.end()) != "hello, synctracker!") return;
    for (;;) {
        const Bytes head = peer.read(5);
        if (head.size() != 5 || head[0] != 2) return;
        const Bytes name = peer.read(std::uint32_t{head[1]} << 24 | std::uint32_t{head[2]} << 16 |
                                     std::uint32_t{head[3]} << 8 | head[4]);
        asked.emplace_back(name.begin(), name.end());
        if (asked.back() == track) break;
    }
    peer.write(text("hello, demo!") + keys(static_cast<std::uint32_t>(asked.size() - 1)));
    while (!peer.read(64).empty()) {
    }
}

// The row in a set-row message the program sent; nothing when the bytes are not one.
std::optional<std::uint32_t> toldRow(const Bytes& message) {
    if (message.size() != 5 || message[0] != 3) return std::nullopt;
    return std::uint32_t{message[1]} << 24 | std::uint32_t{message[2]} << 16 | std::uint32_t{message[3]} << 8 |
           message[4];
}

// Reads the program's greeting and its requests up to the last one (the first set row after them
// is returned).
std::optional<std::uint32_t> skipRequests(EditorPeer& peer) {
    const Bytes hello = peer.read(19);
    if (hello.size() != 19) return std::nullopt;
    for (;;) {
        const Bytes head = peer.read(5);
        if (head.size() != 5) return std::nullopt;
        if (head[0] == 3) return toldRow(head);
        if (head[0] != 2) return std::nullopt;
        (void)peer.read(std::uint32_t{head[1]} << 24 | std::uint32_t{head[2]} << 16 | std::uint32_t{head[3]} << 8 |
                        head[4]);
    }
}

}  // namespace

TEST(SyncEditor, AKeyFromTheEditorDrawsAsTheSameValueInTheScript) {
    const std::string script = shipped::script();
    const std::string asValue =
        replaced(script, "float textglowalpha = spline textglow", "float textglowalpha = 3");

    EditorPeer peer;
    std::vector<std::string> asked;
    std::thread editor([&] {
        serve(peer, "Velmora:textglowalpha", [](std::uint32_t track) { return setKey(track, 0, 3.0f, 0); }, asked);
    });
    const std::string timing = std::string(kTiming) + " --rocket 127.0.0.1:" + std::to_string(peer.port());
    const std::vector<std::string> keyed =
        shipped::captureDigests(shipped::makeRunFolder("keyed", script), timing, kMoment);
    editor.join();

    const std::vector<std::string> scripted =
        shipped::captureDigests(shipped::makeRunFolder("scripted", asValue), kTiming, kMoment);
    const std::vector<std::string> shippedAsIs =
        shipped::captureDigests(shipped::makeRunFolder("shipped", script), kTiming, kMoment);
    ASSERT_EQ(keyed.size(), 1u);
    ASSERT_EQ(scripted.size(), 1u);
    EXPECT_EQ(keyed, scripted);
    EXPECT_NE(keyed, shippedAsIs) << "the key should show";
    // Tracks by namespace, as the script writes it, and name.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "Velmora:textglowalpha");
    for (const std::string& name : asked) {
        EXPECT_TRUE(name.find(':') != std::string::npos && name[0] >= 'A' && name[0] <= 'Z') << name;
    }
}

// The editor closes while the program plays and is back later: the program plays on, finds it
// again, and follows its set row (the rows it then tells start there).
TEST(SyncEditor, AnEditorThatClosesIsFoundAgainAndItsRowMovesTheClock) {
    EditorPeer peer;
    bool reconnected = false;
    std::optional<std::uint32_t> jumpedTo;
    std::optional<std::uint32_t> toldAfter;
    std::thread editor([&] {
        if (!peer.accept(60000)) return;
        (void)peer.read(19);
        peer.write(text("hello, demo!"));
        peer.hangUp();
        if (!peer.accept(60000)) return;
        reconnected = true;
        peer.write(text("hello, demo!"));
        const std::optional<std::uint32_t> row = skipRequests(peer);
        if (!row) return;
        jumpedTo = *row + 400;
        peer.write(Bytes{3} + word(*jumpedTo));
        // The rows told after the jump; the first that is not an echo of an earlier frame's.
        for (Bytes message = peer.read(5); toldRow(message); message = peer.read(5)) {
            if (*toldRow(message) >= *jumpedTo) {
                toldAfter = toldRow(message);
                break;
            }
        }
        while (!peer.read(64).empty()) {
        }
    });
    const std::string timing =
        "--start 18000 --step 20 --frames 600 --rocket 127.0.0.1:" + std::to_string(peer.port());
    const auto folder = shipped::makeRunFolder("reconnect", shipped::script());
    const std::vector<std::string> frames = shipped::captureDigests(folder, timing, {18000});
    editor.join();
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_TRUE(reconnected);
    ASSERT_TRUE(jumpedTo.has_value());
    EXPECT_TRUE(toldAfter.has_value()) << "no row at or after " << *jumpedTo;
    const std::string log = readFile(folder / "log.txt");
    EXPECT_NE(log.find("the sync editor closed the connection"), std::string::npos) << log;
}

// The editor's save tracks: the keyed track becomes a spline file and a binding in the script,
// and a run without the editor draws the frames the keyed run drew.
TEST(SyncEditor, SaveTracksLeavesASplineAndABindingThatDrawTheSameWithoutTheEditor) {
    const auto folder = shipped::makeRunFolder("saved", shipped::script(), shipped::ownSplines());
    EditorPeer peer;
    std::vector<std::string> asked;
    // 3 from the start, 0.8 from row 160 (20 s at the script's 60 beats a minute): a step keeps
    // the values exact, so both runs draw the same pixels.
    std::thread editor([&] {
        serve(peer, "Velmora:textglowalpha",
              [](std::uint32_t track) { return setKey(track, 0, 3.0f, 0) + setKey(track, 160, 0.8f, 0) + Bytes{5}; },
              asked);
    });
    const std::string timing = std::string(kTiming) + " --no-watch --rocket 127.0.0.1:" + std::to_string(peer.port());
    const std::vector<std::string> keyed = shipped::captureDigests(folder, timing, kMoment);
    editor.join();

    const std::string script = readFile(folder / "data" / "script.txt");
    EXPECT_NE(script.find("float textglowalpha = spline velmora_textglowalpha"), std::string::npos);
    const std::string spline = readFile(folder / "data" / "splines" / "velmora_textglowalpha.txt");
    EXPECT_NE(spline.find("type = 6"), std::string::npos) << spline;
    EXPECT_NE(spline.find("controlpoint 1 = 20000 0.8 false -1 step"), std::string::npos) << spline;
    EXPECT_EQ(readFile(folder / "data" / "splines" / "textglow.txt"), readFile(shipped::kData / "splines" / "textglow.txt"))
        << "the author's own curve is left as it was";

    const std::vector<std::string> replayed = shipped::captureDigests(folder, kTiming, kMoment);
    const std::vector<std::string> shippedAsIs =
        shipped::captureDigests(shipped::makeRunFolder("shipped", shipped::script()), kTiming, kMoment);
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_EQ(replayed, keyed);
    EXPECT_NE(replayed, shippedAsIs) << "the saved keys should show";
}

// The editor's pause holds the demo's clock where its set row put it: no row is told while
// paused, and playing on starts from that row.
TEST(SyncEditor, ThePauseOfTheEditorHoldsTheClockAtItsRow) {
    EditorPeer peer;
    std::optional<std::uint32_t> jumpedTo;
    Bytes whilePaused;
    std::optional<std::uint32_t> firstAfter;
    std::thread editor([&] {
        if (!peer.accept(60000)) return;
        peer.write(text("hello, demo!"));
        const std::optional<std::uint32_t> row = skipRequests(peer);
        if (!row) return;
        jumpedTo = *row + 400;
        peer.write(Bytes{4, 1} + Bytes{3} + word(*jumpedTo));
        // Rows the demo told before the pause reached it are on their way; they are before the jump.
        whilePaused = peer.readFor(1000);
        peer.write(Bytes{4, 0});
        firstAfter = toldRow(peer.read(5));
        while (!peer.read(64).empty()) {
        }
    });
    const std::string timing =
        "--start 18000 --step 20 --frames 1000 --rocket 127.0.0.1:" + std::to_string(peer.port());
    const auto folder = shipped::makeRunFolder("paused", shipped::script());
    (void)shipped::captureDigests(folder, timing, {18000});
    editor.join();
    ASSERT_TRUE(jumpedTo.has_value());
    ASSERT_EQ(whilePaused.size() % 5, 0u);
    for (std::size_t at = 0; at < whilePaused.size(); at += 5) {
        const auto told = toldRow(Bytes(whilePaused.begin() + at, whilePaused.begin() + at + 5));
        ASSERT_TRUE(told.has_value());
        EXPECT_LT(*told, *jumpedTo) << "a row told while paused";
    }
    EXPECT_EQ(firstAfter, jumpedTo);
}
