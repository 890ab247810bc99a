/*
 * Implements the byte level of the Rocket sync protocol. feed collects the editor's bytes, and
 * next consumes them: first the fixed editor greeting, then one command per call, each with a size
 * known from its first byte. When input is incomplete, next returns an empty result and the caller
 * must feed more bytes and call again. The first invalid input stores a problem and clears the
 * buffer, and every later call returns that same problem. The builders write the demo's own
 * messages with the same big-endian 32-bit words.
 */
#include "core/rocket_protocol.h"

#include <bit>
#include <cmath>

namespace democore::rocket {

namespace {

// kGetTrack is only ever sent by the demo, so commandSize gives 0 for it and the reader fails if
// it receives one.
enum CommandByte : std::uint8_t { kSetKey = 0, kDeleteKey = 1, kGetTrack = 2, kSetRow = 3, kPause = 4, kSave = 5 };

// The size of each command the editor sends, its command byte included; 0 for one it never sends.
std::size_t commandSize(std::uint8_t command) {
    switch (command) {
        // A set key is the command byte, then track, row and the float's bits as words, then an
        // interpolation byte: 14 bytes in all.
        case kSetKey: return 1 + 4 + 4 + 4 + 1;
        case kDeleteKey: return 1 + 4 + 4;
        case kSetRow: return 1 + 4;
        case kPause: return 1 + 1;
        case kSave: return 1;
        default: return 0;
    }
}

void appendWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    // Big-endian order: 0x01020304 is written as the bytes 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void MessageReader::feed(const std::uint8_t* data, std::size_t size) {
    // After a failure, bytes are ignored; an empty feed does not compact the buffer.
    if (failed() || size == 0) return;
    // Drop what has been read before growing, so the buffer holds at most one command's worth
    // beyond what was fed.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

std::uint32_t MessageReader::word(std::size_t at) const {
    const std::uint8_t* p = buffer_.data() + start_ + at;
    // The caller has already made sure, through commandSize, that the four bytes from at are
    // present.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

ReadResult MessageReader::fail(std::string problem) {
    problem_ = std::move(problem);
    // problem_ is never cleared, so failed() stays true for the rest of the reader's life.
    buffer_.clear();
    start_ = 0;
    return {std::nullopt, problem_};
}

ReadResult MessageReader::next() {
    if (failed()) return {std::nullopt, problem_};
    if (!greeted_) {
        // A partial greeting waits for more bytes, and the bytes must match the greeting exactly.
        if (available() < kEditorGreeting.size()) return {};
        const std::string_view got(reinterpret_cast<const char*>(buffer_.data() + start_), kEditorGreeting.size());
        if (got != kEditorGreeting) return fail("the peer did not greet as a sync editor");
        start_ += kEditorGreeting.size();
        greeted_ = true;
    }
    if (available() == 0) return {};
    const std::uint8_t command = buffer_[start_];
    const std::size_t size = commandSize(command);
    if (size == 0) return fail("unknown command " + std::to_string(command));
    // start_ is not moved, so the next call reads the same command byte again once more bytes have
    // come.
    if (available() < size) return {};
    ReadResult result;
    switch (command) {
        case kSetKey: {
            // Bytes 9 to 12 hold the IEEE bits of the float value.
            const float value = std::bit_cast<float>(word(9));
            const std::uint8_t interpolation = buffer_[start_ + 13];
            if (!std::isfinite(value)) return fail("a key's value is not a number");
            if (interpolation > 3) return fail("unknown interpolation " + std::to_string(interpolation));
            result.command = SetKey{word(1), word(5), value, static_cast<Interpolation>(interpolation)};
            break;
        }
        case kDeleteKey: result.command = DeleteKey{word(1), word(5)}; break;
        case kSetRow: result.command = SetRow{word(1)}; break;
        case kPause: {
            const std::uint8_t flag = buffer_[start_ + 1];
            if (flag > 1) return fail("pause with " + std::to_string(flag));
            result.command = Pause{flag == 1};
            break;
        }
        // Only kSave can reach this line, because unknown bytes and kGetTrack were already refused
        // by commandSize.
        default: result.command = SaveTracks{}; break;
    }
    // setTrackCount must keep up with the tracks asked for; while the count is 0, every key
    // command fails.
    if (command == kSetKey || command == kDeleteKey) {
        const std::uint32_t track = word(1);
        if (track >= trackCount_) return fail("track " + std::to_string(track) + " was never asked for");
    }
    // Bytes are consumed only when the command has been accepted.
    start_ += size;
    return result;
}

std::vector<std::uint8_t> greetingMessage() { return {kDemoGreeting.begin(), kDemoGreeting.end()}; }

std::vector<std::uint8_t> getTrackMessage(std::string_view name) {
    // The name is cut first, so the length word matches the bytes that follow it.
    if (name.size() > kMaxTrackName) name = name.substr(0, kMaxTrackName);
    std::vector<std::uint8_t> bytes{kGetTrack};
    appendWord(bytes, static_cast<std::uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

std::vector<std::uint8_t> setRowMessage(std::uint32_t row) {
    std::vector<std::uint8_t> bytes{kSetRow};
    appendWord(bytes, row);
    return bytes;
}

}  // namespace democore::rocket
