// The Win32 side of the seam's network waits under Wine: the system download against a server
// that goes silent, and the connect bound.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "common/files.h"
#include "common/os.h"
#include "socket_connect_check.h"
#include "support/sample_server.h"
#include "support/temp_folder.h"

namespace {

TEST(SilentServerSystemDownload, EndsWithinASecondOfAStopOrItsDeadline) {
    ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    constexpr int64_t kNever = 600000;
    const struct {
        const char* what;
        const char* fault;
        int64_t stopAfterMs;  // kNever: no stop
        int deadlineMs;
    } cases[] = {
        {"headers, then silence; a stop", "_fault/stall-after-head=30/", 300, 600000},
        {"headers, then silence; the deadline", "_fault/stall-after-head=30/", kNever, 500},
        {"silence before the headers; a stop", "_fault/stall=30/", 300, 600000},
    };
    for (const auto& c : cases) {
        const TempFolder folder;
        const std::string path = folder.File("iaweb1.dat");
        const std::string url = SampleServerBaseUrl(c.fault) + "iadat2.dat";
        const int64_t start = os::MonotonicMilliseconds();
        const auto cancelled = [&] { return os::MonotonicMilliseconds() - start >= c.stopAfterMs; };
        std::atomic<bool> downloaded{true};
        // On a worker, as the programs download.
        std::thread worker([&] {
            downloaded = os::DownloadUrlToFile(url, path, 1 << 20, c.deadlineMs, cancelled);
        });
        worker.join();
        const int64_t tookMs = os::MonotonicMilliseconds() - start;
        EXPECT_FALSE(downloaded) << c.what;
        EXPECT_LT(tookMs, std::min<int64_t>(c.stopAfterMs, c.deadlineMs) + 1000) << c.what;
        EXPECT_FALSE(os::PathExists(path)) << c.what;
    }
}

TEST(SystemDownload, AServerThatAnswersIsNotCutShortByTheWatch) {
    ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    const TempFolder folder;
    const std::string path = folder.File("iaweb1.dat");
    // A second's trickle: the watch runs many times over a live transfer and leaves it alone.
    const std::string url = SampleServerBaseUrl("_fault/trickle=1/") + "prims/version.dat";
    EXPECT_TRUE(os::DownloadUrlToFile(url, path, 1 << 20, 10000, [] { return false; }));
    std::string bytes;
    EXPECT_TRUE(files::ReadWhole(path, bytes, files::Mode::Binary));
    EXPECT_EQ(bytes, "3100");
}

// A winsock listener with a backlog of none on a free loopback port.
class Listener {
  public:
    Listener() {
        handle_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        EXPECT_EQ(bind(handle_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(handle_, 0), 0);
        EXPECT_EQ(getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        if (waiting_ != INVALID_SOCKET) {
            closesocket(waiting_);
        }
        closesocket(handle_);
    }
    // One connection nobody accepts fills the queue; further ones go unanswered.
    void FillBacklog() {
        waiting_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        peer.sin_port = htons(port_);
        EXPECT_EQ(connect(waiting_, reinterpret_cast<sockaddr*>(&peer), sizeof peer), 0);
    }
    uint16_t Port() const { return port_; }

  private:
    SOCKET handle_ = INVALID_SOCKET;
    SOCKET waiting_ = INVALID_SOCKET;
    uint16_t port_ = 0;
};

TEST(SocketConnect, EndsWithinItsTimeOutAndLeavesTheSocketBlocking) {
    os::StartNetworking();
    ExpectConnectEndsWithinItsTimeOutAndLeavesTheSocketBlocking<Listener>();
}

}  // namespace
