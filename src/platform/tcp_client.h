// A TCP client socket that never waits: the connect, the writes and the reads all return at once,
// so a frame loop can own a connection to a peer that is absent, slow or gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TcpClient {
public:
    enum class State { closed, connecting, connected };

    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Starts connecting to a numeric address or a host name ("127.0.0.1", "localhost"); false,
    // with the reason in `problem`, when the name gives no address or no socket can be made.
    // Any earlier connection is closed first.
    [[nodiscard]] bool startConnect(const std::string& host, std::uint16_t port, std::string& problem);
    // Looks whether a connect in progress has finished, without waiting. A refused or failed
    // connect leaves the client closed with the reason in `problem`.
    State update(std::string& problem);
    // Queues the bytes and writes as many as the socket takes now; the rest go with later calls
    // (update() or send()). False, and closed, when the peer is gone.
    [[nodiscard]] bool send(const void* data, std::size_t size);
    // Appends what has arrived to `into`; false, and closed, once the peer has closed or failed.
    [[nodiscard]] bool receive(std::vector<std::uint8_t>& into);
    // Bytes queued and not yet taken by the socket.
    std::size_t pending() const { return outgoing_.size(); }
    void close();
    State state() const { return state_; }

private:
    bool flush();

    int socket_ = -1;
    State state_ = State::closed;
    std::vector<std::uint8_t> outgoing_;
};

}  // namespace platform
