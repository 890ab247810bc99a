// The sync editor's stream read as it comes: whole commands in big-endian fields whatever the
// pieces, and every malformed stream refused with a reason instead of read on.
#include "core/rocket_protocol.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace rocket = democore::rocket;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The editor's greeting as bytes; every well-formed stream below starts with it, and one that does
// not is refused before any command.
Bytes greeting() { return Bytes(rocket::kEditorGreeting.begin(), rocket::kEditorGreeting.end()); }

// Takes a by value, so both operands stay untouched; b's bytes are appended to the copy.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Big-endian, with the most significant byte first, so 0x01020304 gives 01 02 03 04.
Bytes word(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Fourteen bytes: command byte 0, track and row as words, the float's bit pattern as a word, then
// one interpolation byte.
Bytes setKey(std::uint32_t track, std::uint32_t row, float value, std::uint8_t interpolation) {
    return Bytes{0} + word(track) + word(row) + word(std::bit_cast<std::uint32_t>(value)) + Bytes{interpolation};
}

struct Outcome {
    std::vector<rocket::Command> commands;
    std::string problem;
};

// Feeds the stream in pieces of `piece` bytes, reading every command as soon as it is whole.
Outcome readAll(const Bytes& stream, std::size_t piece, std::uint32_t tracks = 4) {
    rocket::MessageReader reader;
    reader.setTrackCount(tracks);
    Outcome outcome;
    for (std::size_t at = 0; at < stream.size() && outcome.problem.empty(); at += piece) {
        // The last piece is shorter when the stream does not divide evenly by `piece`.
        reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
        for (;;) {
            rocket::ReadResult result = reader.next();
            if (!result.problem.empty()) outcome.problem = result.problem;
            if (!result.command) break;
            outcome.commands.push_back(*result.command);
        }
    }
    return outcome;
}

}  // namespace

TEST(RocketReader, CommandsComeWholeWhateverThePieces) {
    const Bytes stream = greeting() + Bytes{4, 1} + Bytes{3} + word(0x01020304) + setKey(2, 640, -1.5f, 3) +
                         Bytes{1} + word(1) + word(80) + Bytes{4, 0} + Bytes{5};
    const std::vector<rocket::Command> expected = {
        rocket::Pause{true},
        rocket::SetRow{0x01020304},
        rocket::SetKey{2, 640, -1.5f, rocket::Interpolation::ramp},
        rocket::DeleteKey{1, 80},
        rocket::Pause{false},
        rocket::SaveTracks{},
    };
    // Pieces of 1, 3 and 7 bytes cut the greeting and the commands at different places, yet each
    // must give the same six commands and no problem.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        SCOPED_TRACE(piece);
        const Outcome outcome = readAll(stream, piece);
        EXPECT_EQ(outcome.problem, "");
        EXPECT_EQ(outcome.commands, expected);
    }
}

TEST(RocketReader, AMalformedStreamEndsWithAReasonAndNothingAfterIt) {
    struct Case {
        const char* what;
        Bytes stream;
        std::size_t readBefore;  // commands read before the fault
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // readBefore counts the commands taken before the fault; in the unknown-command case, the save
    // byte 5 is read and then 9 is refused.
    const std::vector<Case> cases = {
        {"not the greeting", Bytes{'h', 'e', 'l', 'l', 'o', ',', ' ', 'd', 'e', 'm', 'o', '?'} + Bytes{5}, 0},
        {"unknown command", greeting() + Bytes{5} + Bytes{9} + Bytes{5}, 1},
        {"get track from the editor", greeting() + Bytes{2} + word(1) + Bytes{'a'}, 0},
        {"track never asked for", greeting() + setKey(4, 0, 1.0f, 0), 0},
        {"huge track index", greeting() + Bytes{1} + word(0xffffffff) + word(0), 0},
        {"unknown interpolation", greeting() + setKey(0, 0, 1.0f, 4), 0},
        {"value not a number", greeting() + setKey(0, 0, nan, 1), 0},
        {"pause neither 0 nor 1", greeting() + Bytes{4, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::size_t piece : {std::size_t{1}, c.stream.size()}) {
            // Two more save bytes follow each fault, and the count must not grow, so nothing after
            // a problem is read, whether the stream is fed a byte at a time or all at once.
            const Outcome outcome = readAll(c.stream + Bytes{5, 5}, piece);
            EXPECT_NE(outcome.problem, "");
            EXPECT_EQ(outcome.commands.size(), c.readBefore);
        }
    }
}

TEST(RocketReader, ACutOffCommandWaitsForTheRest) {
    rocket::MessageReader reader;
    reader.setTrackCount(1);
    const Bytes stream = greeting() + setKey(0, 8, 2.0f, 1);
    // Everything but the interpolation byte arrives, so the reader gives neither a command nor a
    // problem and waits.
    reader.feed(stream.data(), stream.size() - 1);
    rocket::ReadResult result = reader.next();
    EXPECT_FALSE(result.command);
    EXPECT_EQ(result.problem, "");
    reader.feed(stream.data() + stream.size() - 1, 1);
    result = reader.next();
    ASSERT_TRUE(result.command);
    // Once the last byte comes, interpolation byte 1 reads as linear.
    EXPECT_EQ(*result.command, rocket::Command(rocket::SetKey{0, 8, 2.0f, rocket::Interpolation::linear}));
}

TEST(RocketWriter, TheDemosMessagesInBigEndian) {
    const std::string hello(rocket::kDemoGreeting);
    EXPECT_EQ(rocket::greetingMessage(), Bytes(hello.begin(), hello.end()));
    const std::string name = "Velmora:glow.r";
    // Byte 2, then the name's length of 14 as a word, then the name's bytes with no terminator.
    EXPECT_EQ(rocket::getTrackMessage(name), Bytes{2} + word(14) + Bytes(name.begin(), name.end()));
    EXPECT_EQ(rocket::setRowMessage(0x0a0b0c0d), (Bytes{3, 0x0a, 0x0b, 0x0c, 0x0d}));
    const std::string longName(rocket::kMaxTrackName + 10, 'n');
    // A name 10 bytes over the limit yields at most kMaxTrackName name bytes after the command
    // byte and the length word.
    EXPECT_EQ(rocket::getTrackMessage(longName).size(), 1 + 4 + rocket::kMaxTrackName);
}
