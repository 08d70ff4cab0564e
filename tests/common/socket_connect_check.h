// The connect bound of the seam, one table for both sides: a listener that takes the connection,
// an overrun one that never answers, and a closed port. `Listener` is the platform's loopback
// listener with a backlog of none (Port(); FillBacklog() queues one connection nobody accepts).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "common/os.h"

inline constexpr uint32_t kLoopbackAddress = 0x0100007f;  // 127.0.0.1 in network byte order

template <typename Listener>
void ExpectConnectEndsWithinItsTimeOutAndLeavesTheSocketBlocking() {
    constexpr int kTimeoutMs = 300;
    enum class Peer { Listening, Overrun, Closed };
    const struct {
        const char* what;
        Peer peer;
        bool connects;
        int64_t atLeastMs;
        int64_t underMs;  // generous: a loaded machine, sanitizers, Wine
    } cases[] = {
        {"a listener takes the connection at once", Peer::Listening, true, 0, kTimeoutMs},
        {"an overrun listener never answers: the time-out ends the wait", Peer::Overrun, false,
         kTimeoutMs - 50, 10 * kTimeoutMs},
        {"a closed port refuses well within the time-out", Peer::Closed, false, 0, 10 * kTimeoutMs},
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
        EXPECT_EQ(os::ConnectSocket(socket, kLoopbackAddress, port, kTimeoutMs), c.connects)
            << c.what;
        const int64_t tookMs = os::MonotonicMilliseconds() - start;
        EXPECT_GE(tookMs, c.atLeastMs) << c.what;
        EXPECT_LT(tookMs, c.underMs) << c.what;
        // Blocking again: a receive waits for bytes instead of failing at once.
        if (c.connects) {
            EXPECT_EQ(os::WaitReadable(socket, 0), os::SocketWait::TimedOut) << c.what;
            os::SetReceiveTimeout(socket, 200);
            char byte;
            const int64_t receiveStart = os::MonotonicMilliseconds();
            EXPECT_EQ(os::ReceiveBytes(socket, &byte, 1), -1) << c.what;
            EXPECT_GE(os::MonotonicMilliseconds() - receiveStart, 150) << c.what;
        }
        os::CloseSocket(socket);
    }
}
