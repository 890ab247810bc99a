// The sync editor's wire protocol (Rocket), without the socket: the greetings, a reader that takes
// the editor's bytes as they come and hands out whole commands, and the demo's own messages.
// Every byte is untrusted: each command has a fixed size checked before it is read, a track index
// beyond the tracks asked for, an unknown command byte or a field out of its range is an error
// that ends the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace democore::rocket {

inline constexpr std::string_view kDemoGreeting = "hello, synctracker!";
inline constexpr std::string_view kEditorGreeting = "hello, demo!";
// Longer names are not sent: no parameter of a script is named anywhere near this.
inline constexpr std::size_t kMaxTrackName = 1024;

enum class Interpolation : std::uint8_t { step = 0, linear = 1, smooth = 2, ramp = 3 };

struct SetKey {
    std::uint32_t track = 0;
    std::uint32_t row = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::step;
    bool operator==(const SetKey&) const = default;
};
struct DeleteKey {
    std::uint32_t track = 0;
    std::uint32_t row = 0;
    bool operator==(const DeleteKey&) const = default;
};
struct SetRow {
    std::uint32_t row = 0;
    bool operator==(const SetRow&) const = default;
};
struct Pause {
    bool paused = false;
    bool operator==(const Pause&) const = default;
};
struct SaveTracks {
    bool operator==(const SaveTracks&) const = default;
};
using Command = std::variant<SetKey, DeleteKey, SetRow, Pause, SaveTracks>;

// What the reader has next: a command, nothing yet (more bytes needed), or the reason the stream
// is not the protocol (after which the reader gives nothing more).
struct ReadResult {
    std::optional<Command> command;
    std::string problem;
};

class MessageReader {
public:
    // The editor's greeting comes first; commands only after it.
    void feed(const std::uint8_t* data, std::size_t size);
    ReadResult next();
    // Track indices below this are valid: the number of tracks asked for on this connection.
    void setTrackCount(std::uint32_t count) { trackCount_ = count; }
    bool failed() const { return !problem_.empty(); }
    // The editor's greeting has come (commands may follow).
    bool greeted() const { return greeted_; }

private:
    ReadResult fail(std::string problem);
    std::size_t available() const { return buffer_.size() - start_; }
    std::uint32_t word(std::size_t at) const;

    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool greeted_ = false;
    std::uint32_t trackCount_ = 0;
    std::string problem_;
};

// The demo's messages as bytes: its greeting, a get track and its current row.
std::vector<std::uint8_t> greetingMessage();
std::vector<std::uint8_t> getTrackMessage(std::string_view name);
std::vector<std::uint8_t> setRowMessage(std::uint32_t row);

}  // namespace democore::rocket
