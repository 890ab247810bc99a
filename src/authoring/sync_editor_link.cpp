/*
 * Drives one TCP connection to a sync editor from update(). While the socket is closed, tryConnect
 * starts a connect at most once per kRetryMs and queues the greeting and one request per track
 * name. Once connected, readCommands feeds the received bytes to the message reader and applies
 * each command to tracks_ or to a handler. names_, indexOf_ and tracks_ share one index per track,
 * and the reader's track count must match it. drop closes the socket and logs, and the next update
 * tries again; the keys stay in tracks_ until the next greeting clears them.
 */
#include "authoring/sync_editor_link.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "base/log.h"

namespace democore {

SyncEditorLink::SyncEditorLink(std::string host, std::uint16_t port, std::vector<std::string> trackNames,
                               Handlers handlers)
    : host_(std::move(host)),
      port_(port),
      names_(std::move(trackNames)),
      handlers_(std::move(handlers)),
      tracks_(names_.size()) {
    for (std::size_t i = 0; i < names_.size(); ++i) indexOf_.emplace(names_[i], i);
}

std::size_t SyncEditorLink::trackIndex(const std::string& name) {
    // emplace both looks the name up and, when it is absent, reserves the next index for it; with
    // 3 names a new one gets 3, which names_ and tracks_ then reach by appending.
    const auto [at, added] = indexOf_.emplace(name, names_.size());
    if (!added) return at->second;
    names_.push_back(name);
    tracks_.emplace_back();
    // Indices follow the order of the requests on a connection: a new track comes last.
    reader_.setTrackCount(static_cast<std::uint32_t>(names_.size()));
    // While a connect is under way or open, the request goes out now; on a closed socket,
    // tryConnect later requests every name, this one included.
    if (socket_.state() != platform::TcpClient::State::closed) send(rocket::getTrackMessage(name));
    return at->second;
}

void SyncEditorLink::update(long long nowMs) {
    if (socket_.state() == platform::TcpClient::State::closed) {
        tryConnect(nowMs);
        // Still closed: either it is too soon after the last try, or the connect failed at once
        // and drop has already logged it.
        if (socket_.state() == platform::TcpClient::State::closed) return;
    }
    std::string problem;
    const platform::TcpClient::State state = socket_.update(problem);
    if (state == platform::TcpClient::State::closed) {
        drop("the connection to the sync editor at " + host_ + ":" + std::to_string(port_) + " failed: " + problem);
    } else if (state == platform::TcpClient::State::connected) {
        readCommands();
    }
}

void SyncEditorLink::tryConnect(long long nowMs) {
    // The first call has no lastTryMs_ and tries at once; after that, a try at 5000 allows the
    // next one at 6000.
    if (lastTryMs_ && nowMs - *lastTryMs_ < kRetryMs) return;
    lastTryMs_ = nowMs;
    // A fresh reader for each connection, so no partial message from the last one carries over;
    // toldRow_ is cleared so the row is sent again.
    reader_ = rocket::MessageReader();
    reader_.setTrackCount(static_cast<std::uint32_t>(names_.size()));
    toldRow_.reset();
    std::string problem;
    if (!socket_.startConnect(host_, port_, problem)) {
        drop("no sync editor at " + host_ + ":" + std::to_string(port_) + ": " + problem);
        return;
    }
    // The greeting and every track request go at once; the editor answers them in order.
    send(rocket::greetingMessage());
    for (const std::string& name : names_) send(rocket::getTrackMessage(name));
}

void SyncEditorLink::send(const std::vector<std::uint8_t>& bytes) { (void)socket_.send(bytes.data(), bytes.size()); }

void SyncEditorLink::readCommands() {
    incoming_.clear();
    // What came is fed and applied before a close is acted on, so the commands sent just before
    // the close still take effect.
    const bool open = socket_.receive(incoming_);
    reader_.feed(incoming_.data(), incoming_.size());
    for (;;) {
        const rocket::ReadResult result = reader_.next();
        if (!result.problem.empty()) {
            drop("the sync editor's connection ends: " + result.problem);
            return;
        }
        // Checked on every pass before the command test, so a greeting that arrives with no
        // command after it still begins the session.
        if (reader_.greeted() && !greeted_) beginSession();
        if (!result.command) break;
        // apply has already dropped the connection when it returns false, so nothing more is read
        // from this session.
        if (!apply(*result.command)) return;
    }
    if (!open) drop("the sync editor closed the connection");
}

void SyncEditorLink::beginSession() {
    greeted_ = true;
    saidAbsent_ = false;
    // The editor sends every key anew on each connection.
    for (rocket::Track& track : tracks_) track.clear();
    Log::line("Connected to the sync editor at ", host_, ":", port_, ", asked for ", names_.size(), " tracks");
}

bool SyncEditorLink::apply(const rocket::Command& command) {
    bool kept = true;
    // Each alternative goes to a track or a handler; a handler left empty ignores its command, and
    // the last branch takes every type not named above.
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, rocket::SetKey>) {
                kept = tracks_[c.track].setKey({c.row, c.value, c.interpolation});
            } else if constexpr (std::is_same_v<C, rocket::DeleteKey>) {
                tracks_[c.track].deleteKey(c.row);
            } else if constexpr (std::is_same_v<C, rocket::SetRow>) {
                if (handlers_.setRow) handlers_.setRow(c.row);
            } else if constexpr (std::is_same_v<C, rocket::Pause>) {
                if (handlers_.pause) handlers_.pause(c.paused);
            } else if (handlers_.saveTracks) {
                handlers_.saveTracks();
            }
        },
        command);
    if (!kept) drop("the sync editor's connection ends: a track holds more keys than it may");
    return kept;
}

void SyncEditorLink::drop(const std::string& why) {
    socket_.close();
    // A greeted session logs its end; before any greeting only the first failure logs, since
    // saidAbsent_ stays true until beginSession resets it.
    if (greeted_) {
        Log::line("Sync editor: ", why, "; the parameters keep their last keys, trying again every second");
    } else if (!saidAbsent_) {
        Log::line("Sync editor: ", why, "; trying again every second");
    }
    greeted_ = false;
    saidAbsent_ = true;
}

void SyncEditorLink::tellRow(std::uint32_t row) {
    // Nothing is sent before the greeting, nor the same row twice in a row.
    if (!greeted_ || toldRow_ == row) return;
    toldRow_ = row;
    send(rocket::setRowMessage(row));
}

}  // namespace democore
