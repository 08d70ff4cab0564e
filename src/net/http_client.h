// The one way to reach the data server: a GET over a socket of our own, first with the absolute
// URL as target, then with the origin-relative one, then through the system's URL download; an
// "https://" URL goes to the system download alone (the socket speaks plain HTTP). Every attempt
// leaves a scratch copy of what it received in a cache file. A client made with a worker's stop
// signal gives up as soon as the signal is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/os.h"
#include "common/stop_signal.h"

enum class HttpVersion { Http10, Http11 };

// The socket path reads in blocks of this size.
inline constexpr size_t kReceiveBlockBytes = 924288;
// No feed comes anywhere near this; a larger answer is a failed attempt, not an out-of-memory.
inline constexpr size_t kMaxResponseBytes = 32u * 1024 * 1024;
// A transfer never runs longer than this many time-outs, however slowly the server trickles.
inline constexpr int kDeadlineInTimeouts = 3;

// Fetches a URL; tests and the feeds' callers can stand in their own.
class UrlFetcher {
  public:
    virtual ~UrlFetcher() = default;
    // True on a "200 OK" (socket path: `result` holds status line, headers and body) or a
    // successful system download (`result` holds the body alone).
    virtual bool FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                          HttpVersion version, std::string_view extraHeaders) const = 0;
};

class HttpClient final : public UrlFetcher {
  public:
    // `timeoutMs` applies to sending and receiving (never 0: a silent server would hold the
    // transfer for ever). Once `stop` (owned by the caller, outliving every copy of the client)
    // is stopped, every fetch fails at its next look, with `result` cleared, and makes no
    // further attempts.
    explicit HttpClient(int timeoutMs, StopSignal* stop = nullptr);

    bool FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                  HttpVersion version, std::string_view extraHeaders) const override;

    // One connection, one request. `host` may carry a port ("name:8787"); without one it is 80.
    bool FetchBySocket(const std::string& host, const std::string& target, std::string& result,
                       const std::string& cachePath, HttpVersion version,
                       std::string_view extraHeaders) const;

    // The body alone; an HTTP status outside 200-299 is a failure, as the socket path's non-200.
    bool DownloadBySystem(const std::string& url, std::string& result,
                          const std::string& cachePath) const;

    struct Connection {
        os::SocketHandle socket = os::kNoSocket;
        uint32_t address = 0;  // network byte order
        uint16_t port = 0;
        int timeoutMs = 0;
    };
    // Port -1 means the port in `host` if it names one, else 80.
    bool ConnectHost(const std::string& host, Connection& connection, bool hostIsNumeric,
                     int port) const;

    int TimeoutMs() const { return timeoutMs_; }

  private:
    bool Stopped() const { return stop_ != nullptr && stop_->Stopped(); }
    // Sleeps, or returns as soon as the stop signal is given.
    void Pause(int milliseconds) const;
    // True once the server's next bytes (or its close) are there to receive; false after `idleMs`
    // of silence, at the deadline or on a stop. Waits in slices short enough to see the stop.
    bool AwaitBytes(os::SocketHandle socket, int idleMs, int64_t deadline) const;

    int timeoutMs_;
    StopSignal* stop_;
};

// The request bytes: "GET target HTTP/1.0" or "HTTP/1.1" (with "HOST:" when a host is given),
// the extra header lines, "Connection: close" and the empty line.
std::string BuildGetRequest(std::string_view target, HttpVersion version, std::string_view host,
                            std::string_view extraHeaders);

// The body of a fetch result: what follows the first "\r\n\r\n", or the whole text without one.
std::string_view ResponseBody(std::string_view result);

// True when an answer the socket path received is not whole: its head never ended, or its body
// is shorter than the "Content-Length" the head names (the server closed, or a block that starts
// with NUL ended the text, too early). Without a readable Content-Length the end of the text
// ends the body.
bool IsCutShort(std::string_view response);
