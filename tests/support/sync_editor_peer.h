// A sync editor's side of the protocol, written here from its description, for tests: a real
// listening socket on 127.0.0.1 that reads the demo's requests and writes whatever a test gives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sync_peer {

using Bytes = std::vector<std::uint8_t>;


// Packs a value as four bytes, most significant first, so 0x01020304 becomes {1, 2, 3, 4}; every
// number in the messages built here is written this way.
inline Bytes word(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}
// Takes the left side by value and appends the right, so messages can be written as one chain such
// as Bytes{0} + word(track) + ... without changing either operand.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Builds a 14-byte key message: command byte 0, track, row, the float's bit pattern as a
// big-endian word (1.0f goes out as 0x3F800000), then the interpolation byte.
inline Bytes setKey(std::uint32_t track, std::uint32_t row, float value, std::uint8_t interpolation) {
    return Bytes{0} + word(track) + word(row) + word(std::bit_cast<std::uint32_t>(value)) + Bytes{interpolation};
}

// Listens on a port of 127.0.0.1 and serves one demo at a time.
class EditorPeer {
public:
    // Port 0 lets the system choose a free port, so parallel tests never collide; port() reports
    // the chosen one.
    EditorPeer() { listen(0); }
    // Closes the demo's connection before the listening socket; both calls skip a descriptor
    // already set to -1.
    ~EditorPeer() {
        hangUp();
        stopListening();
    }
    std::uint16_t port() const { return port_; }
    // Waits (briefly, the demo is on this machine) for the demo to connect.
    bool accept(int waitMs = 5000) {
        pollfd watch{listening_, POLLIN, 0};
        // Poll returns 1 only when a connection is waiting; a timeout (0) or an error (-1) returns
        // false without calling accept, which would otherwise block.
        if (::poll(&watch, 1, waitMs) != 1) return false;
        demo_ = ::accept(listening_, nullptr, nullptr);
        return demo_ >= 0;
    }
    void write(const Bytes& bytes) {
        // MSG_NOSIGNAL makes a send to a demo that has already closed return an error instead of
        // raising SIGPIPE and killing the test process; a short or failed send fails the test.
        ASSERT_EQ(::send(demo_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    Bytes read(std::size_t size) {
        Bytes bytes(size);
        std::size_t got = 0;
        while (got < size) {
            pollfd watch{demo_, POLLIN, 0};
            // Each wait for more bytes is bounded by 5 s, and the loop also stops when the demo
            // closes (recv returns 0), so the result can be shorter than `size` and callers must
            // check its length.
            if (::poll(&watch, 1, 5000) != 1) break;
            const ssize_t n = ::recv(demo_, bytes.data() + got, size - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }
    // Whatever the demo sends within `waitMs` of wall time (nothing more once it closes).
    Bytes readFor(int waitMs) {
        Bytes bytes;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            // Recomputed on every pass, so the whole call, not each chunk, is bounded by waitMs.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd watch{demo_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watch, 1, static_cast<int>(left.count())) != 1) break;
            std::uint8_t chunk[4096];
            const ssize_t n = ::recv(demo_, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }
    // The names of the demo's get-track requests, after its greeting.
    std::vector<std::string> readGreetingAndRequests(std::size_t count) {
        // 19 is the length of the greeting string checked on the next line.
        const Bytes hello = read(19);
        EXPECT_EQ(std::string(hello.begin(), hello.end()), "hello, synctracker!");
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            const Bytes head = read(5);
            // A get-track request is command byte 2 followed by a four-byte big-endian name
            // length; the loop stops at the first short read or other command, so fewer than
            // `count` names may come back.
            if (head.size() != 5 || head[0] != 2) break;
            // Only the length's two low bytes are used: a head of {2, 0, 0, 0, 5} reads a
            // five-byte name.
            const Bytes name = read(std::uint32_t{head[3]} << 8 | head[4]);
            names.emplace_back(name.begin(), name.end());
        }
        return names;
    }
    void hangUp() {
        // Resetting to -1 lets hangUp run twice (once more from the destructor) and lets a test
        // accept a new demo afterwards.
        if (demo_ >= 0) ::close(demo_);
        demo_ = -1;
    }
    void stopListening() {
        if (listening_ >= 0) ::close(listening_);
        listening_ = -1;
    }
    void listen(std::uint16_t port) {
        listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listening_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        EXPECT_EQ(::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::listen(listening_, 4);
        socklen_t size = sizeof address;
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }

private:
    // -1 means no socket open, and every close checks for it.
    int listening_ = -1;
    int demo_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace sync_peer
