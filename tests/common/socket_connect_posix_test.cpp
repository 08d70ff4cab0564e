// The connect bound of the POSIX side of the seam, against loopback listeners of the test's own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/os.h"

namespace {

constexpr uint32_t kLoopback = 0x0100007f;  // 127.0.0.1 in network byte order

// A socket listening on a free loopback port with a backlog of none.
class Listener {
  public:
    Listener() {
        handle_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = kLoopback;
        socklen_t length = sizeof address;
        EXPECT_EQ(bind(handle_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(handle_, 0), 0);
        EXPECT_EQ(getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        for (const int waiting : waiting_) {
            close(waiting);
        }
        close(handle_);
    }

    // One connection nobody accepts fills the queue; the system then leaves further ones
    // unanswered, as a server that is overrun does.
    void FillBacklog() {
        const int waiting = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = kLoopback;
        peer.sin_port = htons(port_);
        EXPECT_EQ(connect(waiting, reinterpret_cast<sockaddr*>(&peer), sizeof peer), 0);
        waiting_.push_back(waiting);
    }
    uint16_t Port() const { return port_; }

  private:
    int handle_ = -1;
    uint16_t port_ = 0;
    std::vector<int> waiting_;
};

bool IsBlocking(os::SocketHandle socket) {
    return (fcntl(static_cast<int>(socket), F_GETFL) & O_NONBLOCK) == 0;
}

TEST(SocketConnect, EndsWithinItsTimeOutAndLeavesTheSocketBlocking) {
    constexpr int kTimeoutMs = 300;
    enum class Peer { Listening, Overrun, Closed };
    const struct {
        const char* what;
        Peer peer;
        bool connects;
        int64_t atLeastMs;
        int64_t underMs;  // generous: a loaded machine, sanitizers
    } cases[] = {
        {"a listener takes the connection at once", Peer::Listening, true, 0, kTimeoutMs},
        {"an overrun listener never answers: the time-out ends the wait", Peer::Overrun, false,
         kTimeoutMs - 50, 10 * kTimeoutMs},
        {"a closed port refuses at once", Peer::Closed, false, 0, kTimeoutMs},
    };
    for (const auto& c : cases) {
        uint16_t port;
        Listener listener;
        if (c.peer == Peer::Overrun) {
            listener.FillBacklog();
        }
        if (c.peer == Peer::Closed) {
            Listener closing;
            port = closing.Port();  // free again once it is closed
        } else {
            port = listener.Port();
        }
        const os::SocketHandle socket = os::OpenTcpSocket();
        ASSERT_NE(socket, os::kNoSocket);
        const int64_t start = os::MonotonicMilliseconds();
        EXPECT_EQ(os::ConnectSocket(socket, kLoopback, port, kTimeoutMs), c.connects) << c.what;
        const int64_t tookMs = os::MonotonicMilliseconds() - start;
        EXPECT_GE(tookMs, c.atLeastMs) << c.what;
        EXPECT_LT(tookMs, c.underMs) << c.what;
        EXPECT_TRUE(IsBlocking(socket)) << c.what;
        os::CloseSocket(socket);
    }
}

}  // namespace
