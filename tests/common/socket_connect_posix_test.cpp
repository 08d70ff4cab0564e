// The connect bound of the POSIX side of the seam, against loopback listeners of the test's own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "socket_connect_check.h"

namespace {

// A socket listening on a free loopback port with a backlog of none.
class Listener {
  public:
    Listener() {
        handle_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = kLoopbackAddress;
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
        peer.sin_addr.s_addr = kLoopbackAddress;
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

TEST(SocketConnect, EndsWithinItsTimeOutAndLeavesTheSocketBlocking) {
    ExpectConnectEndsWithinItsTimeOutAndLeavesTheSocketBlocking<Listener>();
}

}  // namespace
