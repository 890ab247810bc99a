// The running program's connection to a sync editor (Rocket): it asks for a track per parameter,
// keeps the keys the editor sends, hands the editor's row and pause to the demo and tells the
// editor the row it plays. Everything happens in update(), once a frame, and nothing in it waits:
// an absent editor is tried again every second, one that closes or sends what is not the
// protocol is dropped with one log line, and the keys it gave stay until it is back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/rocket_protocol.h"
#include "core/rocket_track.h"
#include "platform/tcp_client.h"

namespace democore {

class SyncEditorLink {
public:
    static constexpr std::uint16_t kDefaultPort = 1338;
    static constexpr long long kRetryMs = 1000;

    struct Handlers {
        std::function<void(std::uint32_t row)> setRow;
        std::function<void(bool paused)> pause;
        std::function<void()> saveTracks;
    };

    SyncEditorLink(std::string host, std::uint16_t port, std::vector<std::string> trackNames, Handlers handlers);

    // Connects, reconnects, reads and applies what has come. `nowMs` is a steady clock's reading;
    // it paces the tries.
    void update(long long nowMs);
    // The row the demo plays; sent to the editor when it changes while the demo plays.
    void tellRow(std::uint32_t row);
    bool connected() const { return greeted_; }
    // Track `index` in the order of the names given; its keys as the editor last sent them.
    const rocket::Track& track(std::size_t index) const { return tracks_[index]; }
    std::size_t trackCount() const { return tracks_.size(); }
    const std::vector<std::string>& trackNames() const { return names_; }
    // The index of the track of that name; a name not asked for yet becomes a new track, asked
    // for at once when the editor is there (after a script reload adds a parameter).
    std::size_t trackIndex(const std::string& name);

private:
    void tryConnect(long long nowMs);
    void readCommands();
    bool apply(const rocket::Command& command);
    void beginSession();
    // Closes the connection: one log line for a session that ends, one per outage before any.
    void drop(const std::string& why);
    void send(const std::vector<std::uint8_t>& bytes);

    std::string host_;
    std::uint16_t port_;
    std::vector<std::string> names_;
    std::map<std::string, std::size_t> indexOf_;
    Handlers handlers_;
    std::vector<rocket::Track> tracks_;
    platform::TcpClient socket_;
    rocket::MessageReader reader_;
    std::optional<long long> lastTryMs_;
    bool greeted_ = false;
    // One log line per outage, not one per try.
    bool saidAbsent_ = false;
    std::optional<std::uint32_t> toldRow_;
    std::vector<std::uint8_t> incoming_;
};

}  // namespace democore
