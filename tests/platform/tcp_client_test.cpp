// The non-blocking client against a real listening socket on this machine: bytes both ways in
// pieces, a peer that closes, nobody listening, a name with no address, a peer that never reads.
#include "platform/tcp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::TcpClient;

namespace {

// A listening socket on a free port of 127.0.0.1, and the one connection it accepts.
class Listener {
public:
    Listener() {
        listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listening_, 4);
        socklen_t size = sizeof address;
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        closePeer();
        ::close(listening_);
    }
    std::uint16_t port() const { return port_; }
    bool accept() {
        pollfd watch{listening_, POLLIN, 0};
        if (::poll(&watch, 1, 5000) != 1) return false;
        peer_ = ::accept(listening_, nullptr, nullptr);
        return peer_ >= 0;
    }
    void write(const std::string& bytes) {
        ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }
    std::string read(std::size_t size) {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::recv(peer_, bytes.data() + got, size - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return bytes.substr(0, got);
    }
    void closePeer() {
        if (peer_ >= 0) ::close(peer_);
        peer_ = -1;
    }

private:
    int listening_ = -1;
    int peer_ = -1;
    std::uint16_t port_ = 0;
};

// Updates the client until its connect has an outcome; the peer is on this machine, so the loop
// ends at once in practice.
TcpClient::State settle(TcpClient& client, std::string& problem) {
    for (int i = 0; i < 5000 && client.update(problem) == TcpClient::State::connecting; ++i) ::usleep(1000);
    return client.state();
}

// Receives until `size` bytes have come or the peer has closed.
std::vector<std::uint8_t> receiveAtLeast(TcpClient& client, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 5000 && bytes.size() < size; ++i) {
        if (!client.receive(bytes)) break;
        ::usleep(1000);
    }
    return bytes;
}

}  // namespace

TEST(TcpClient, BytesGoBothWaysAndAClosingPeerIsSeen) {
    Listener listener;
    TcpClient client;
    std::string problem;
    ASSERT_TRUE(client.startConnect("127.0.0.1", listener.port(), problem)) << problem;
    ASSERT_TRUE(listener.accept());
    ASSERT_EQ(settle(client, problem), TcpClient::State::connected) << problem;

    ASSERT_TRUE(client.send("hello", 5));
    EXPECT_EQ(listener.read(5), "hello");

    listener.write("abc");
    listener.write("defg");
    const std::vector<std::uint8_t> got = receiveAtLeast(client, 7);
    EXPECT_EQ(std::string(got.begin(), got.end()), "abcdefg");

    listener.write("tail");
    listener.closePeer();
    std::vector<std::uint8_t> rest;
    bool open = true;
    for (int i = 0; i < 5000 && open; ++i) {
        open = client.receive(rest);
        if (open) ::usleep(1000);
    }
    EXPECT_FALSE(open);
    EXPECT_EQ(std::string(rest.begin(), rest.end()), "tail");
    EXPECT_EQ(client.state(), TcpClient::State::closed);
    EXPECT_FALSE(client.send("x", 1));
}

TEST(TcpClient, NobodyListeningEndsTheConnectWithAReason) {
    std::uint16_t port = 0;
    {
        Listener gone;
        port = gone.port();
    }
    TcpClient client;
    std::string problem;
    const bool started = client.startConnect("127.0.0.1", port, problem);
    if (started) {
        EXPECT_EQ(settle(client, problem), TcpClient::State::closed);
    }
    EXPECT_FALSE(problem.empty());
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(client.receive(bytes));
}

TEST(TcpClient, ANameWithNoAddressIsRefusedAtOnce) {
    TcpClient client;
    std::string problem;
    EXPECT_FALSE(client.startConnect("no such host.invalid", 1338, problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(client.state(), TcpClient::State::closed);
}

TEST(TcpClient, APeerThatNeverReadsDoesNotHoldTheWriter) {
    Listener listener;
    TcpClient client;
    std::string problem;
    ASSERT_TRUE(client.startConnect("localhost", listener.port(), problem)) << problem;
    ASSERT_TRUE(listener.accept());
    ASSERT_EQ(settle(client, problem), TcpClient::State::connected) << problem;
    // Far more than the two socket buffers hold: the writes return, the rest waits in the queue.
    const std::vector<std::uint8_t> block(1 << 20, 0x5a);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(client.send(block.data(), block.size()));
    EXPECT_GT(client.pending(), 0u);
    EXPECT_EQ(listener.read(1000), std::string(1000, '\x5a'));
}
