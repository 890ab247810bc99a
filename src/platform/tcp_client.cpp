/*
 * Keeps one non-blocking TCP socket that a frame loop drives through calls that never wait.
 * startConnect resolves the host and begins the connect; update polls for its end and then flushes
 * queued bytes. send appends to outgoing_ and writes what the socket takes, and receive reads a
 * bounded amount per call. Every hard error goes through close(), which resets the socket, the
 * state and the queue, so State::closed is what callers check.
 */
#include "platform/tcp_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The first IPv4 or IPv6 address of the host; a numeric address is taken without a lookup.
bool resolve(const std::string& host, std::uint16_t port, sockaddr_storage& address, socklen_t& length,
             std::string& problem) {
    // AF_UNSPEC accepts IPv4 or IPv6; only the first address returned is tried, with no fallback
    // to later ones.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int result = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (result != 0 || found == nullptr) {
        problem = std::string("no address for ") + host + ": " + gai_strerror(result);
        return false;
    }
    // sockaddr_storage is large enough for any address family, so ai_addrlen bytes fit; the list
    // is freed once the address is copied.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    freeaddrinfo(found);
    return true;
}

}  // namespace

TcpClient::~TcpClient() { close(); }

void TcpClient::close() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    state_ = State::closed;
    outgoing_.clear();
}

bool TcpClient::startConnect(const std::string& host, std::uint16_t port, std::string& problem) {
    // Drops any earlier socket and its queued bytes before the new connect.
    close();
    sockaddr_storage address{};
    socklen_t length = 0;
    if (!resolve(host, port, address, length, problem)) return false;
    // SOCK_NONBLOCK makes connect return EINPROGRESS instead of waiting; SOCK_CLOEXEC keeps the
    // socket out of child processes.
    socket_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        problem = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    // Commands are a few bytes each and the peer waits for them: send them at once.
    const int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A connect can finish at once, for example to a local peer.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        state_ = State::connected;
        return true;
    }
    if (errno != EINPROGRESS) {
        problem = std::strerror(errno);
        close();
        return false;
    }
    state_ = State::connecting;
    return true;
}

TcpClient::State TcpClient::update(std::string& problem) {
    if (state_ == State::connecting) {
        // A timeout of 0 never waits. Writable means the connect has ended, whether it succeeded
        // or failed, and SO_ERROR tells which.
        pollfd watch{socket_, POLLOUT, 0};
        if (::poll(&watch, 1, 0) <= 0) return state_;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) {
            problem = std::strerror(error);
            close();
            return state_;
        }
        state_ = State::connected;
    }
    // Once connected, each update also sends the bytes queued while connecting or left over by
    // earlier sends.
    if (state_ == State::connected && !flush()) problem = "the connection was lost";
    return state_;
}

bool TcpClient::flush() {
    std::size_t written = 0;
    while (written < outgoing_.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
        const ssize_t n = ::send(socket_, outgoing_.data() + written, outgoing_.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's buffer is full: the rest stays queued for a later call.
            break;
        } else {
            close();
            return false;
        }
    }
    // Removes only what was sent: with 10 bytes queued and 6 sent, the last 4 move to the front.
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(written));
    return true;
}

bool TcpClient::send(const void* data, std::size_t size) {
    if (state_ == State::closed) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    outgoing_.insert(outgoing_.end(), bytes, bytes + size);
    // While connecting, bytes are only queued; update flushes them once the connect succeeds.
    return state_ == State::connecting || flush();
}

bool TcpClient::receive(std::vector<std::uint8_t>& into) {
    // A connect in progress returns true with nothing read, so a caller may poll before the
    // connection is up.
    if (state_ != State::connected) return state_ == State::connecting;
    std::uint8_t buffer[4096];
    // A peer that sends without end must not hold the frame: the rest waits for the next call.
    for (int reads = 0; reads < 64; ++reads) {
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n > 0) {
            into.insert(into.end(), buffer, buffer + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        } else {
            close();
            return false;
        }
    }
    return true;
}

}  // namespace platform
