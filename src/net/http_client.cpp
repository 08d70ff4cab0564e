/*
 * Fetches a URL by trying up to three routes in turn, each starting from an empty result and a
 * removed cache file. A socket attempt pauses, connects, sends one request, then collects blocks
 * until the server closes, and only a whole answer with a success status is saved and returned.
 * The stop signal is looked at between attempts and inside the waits. Socket results keep their
 * HTTP head while system downloads hold the body alone, and ResponseBody accepts both.
 */
#include "net/http_client.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "common/files.h"
#include "common/text.h"

namespace {

constexpr size_t kFileBlockBytes = 524288;
constexpr int kDefaultHttpPort = 80;
constexpr int kWaitBeforeConnectMs = 100;
// How long the receive loop waits for bytes before it looks at the stop signal again.
constexpr int kStopLookMs = 100;

// Text as the program holds it: each received block counts up to its first NUL byte.
std::string_view UpToNul(std::string_view block) {
    // Without a NUL, find gives npos and substr keeps the whole block; "ab\0cd" becomes "ab".
    return block.substr(0, block.find('\0'));
}

bool IsSuccessStatus(std::string_view response) {
    // Compares the first 15 characters exactly, case included, so "HTTP/1.1 204 No Content" and a
    // 200 with another reason phrase both count as failures.
    return response.substr(0, 15) == "HTTP/1.0 200 OK" ||
           response.substr(0, 15) == "HTTP/1.1 200 OK";
}

// "name" or "name:port"; false for a port that is not a number in range.
bool SplitHostPort(const std::string& host, std::string& name, int& port) {
    const size_t colon = host.rfind(':');
    if (colon == std::string::npos) {
        name = host;
        return true;
    }
    name = host.substr(0, colon);
    const std::string digits = host.substr(colon + 1);
    // At most five digits reach std::stoi, which therefore can't overflow; "99999" still parses
    // and is turned down by the range test below.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != digits.npos) {
        return false;
    }
    port = std::stoi(digits);
    return port > 0 && port <= 65535;
}

// The value of the first "Content-Length" line of a head (each line ended by "\r\n"); none
// when there is no such line or its value is not a plain decimal number.
std::optional<size_t> ContentLength(std::string_view head) {
    constexpr std::string_view kName = "content-length:";
    constexpr size_t kMostDigits = 12;  // far beyond kMaxResponseBytes, still no overflow
    // Begins at the end of the status line, which is thereby never taken for a header.
    for (size_t start = head.find("\r\n"); start != head.npos;) {
        start += 2;
        const size_t end = head.find("\r\n", start);
        if (end == head.npos) {
            break;
        }
        const std::string_view line = head.substr(start, end - start);
        // Leaves start on this line's "\r\n", which the next round steps over by adding 2. It is
        // set before the name test so that continue moves on too.
        start = end;
        if (text::LowerCased(line.substr(0, kName.size())) != kName) {
            continue;
        }
        std::string_view value = line.substr(kName.size());
        const size_t first = value.find_first_not_of(" \t");
        const size_t last = value.find_last_not_of(" \t");
        value = first == value.npos ? std::string_view() : value.substr(first, last - first + 1);
        if (value.empty() || value.size() > kMostDigits ||
            value.find_first_not_of("0123456789") != value.npos) {
            return std::nullopt;
        }
        size_t length = 0;
        for (const char digit : value) {
            // "120" builds up as 1, 12, 120; the digit cap keeps the product within a 64-bit
            // size_t.
            length = length * 10 + static_cast<size_t>(digit - '0');
        }
        return length;
    }
    return std::nullopt;
}

}  // namespace

// A time-out of zero or less becomes 5000 ms. The signal is kept as a bare pointer, which copies
// of the client share.
HttpClient::HttpClient(int timeoutMs, StopSignal* stop)
    : timeoutMs_(timeoutMs > 0 ? timeoutMs : 5000), stop_(stop) {
    os::StartNetworking();
}

void HttpClient::Pause(int milliseconds) const {
    if (stop_ == nullptr) {
        os::SleepMilliseconds(milliseconds);
        return;
    }
    stop_->Wait(milliseconds);
}

bool HttpClient::AwaitBytes(os::SocketHandle socket, int idleMs, int64_t deadline) const {
    // The nearer of the two ends wins: with 5000 ms of allowed silence but 2000 ms left to the
    // deadline, the wait ends after 2000 ms.
    const int64_t idleEnd = std::min(os::MonotonicMilliseconds() + idleMs, deadline);
    while (!Stopped()) {
        const int64_t left = idleEnd - os::MonotonicMilliseconds();
        if (left <= 0) {
            return false;
        }
        // A slice that times out only goes round the loop again, where the stop signal and the
        // remaining time are checked; it is not yet a failure.
        switch (os::WaitReadable(socket, static_cast<int>(std::min<int64_t>(left, kStopLookMs)))) {
            case os::SocketWait::Ready:
                return true;
            case os::SocketWait::Failed:
                return false;
            case os::SocketWait::TimedOut:
                break;
        }
    }
    return false;
}

std::string BuildGetRequest(std::string_view target, HttpVersion version, std::string_view host,
                            std::string_view extraHeaders) {
    std::string request = "GET ";
    request += target;
    if (version == HttpVersion::Http10) {
        request += " HTTP/1.0\r\n";
    } else {
        request += " HTTP/1.1\r\n";
        if (!host.empty()) {
            request += "HOST: ";
            request += host;
            request += "\r\n";
        }
    }
    request += extraHeaders;
    request += "Connection: close\r\n\r\n";
    return request;
}

std::string_view ResponseBody(std::string_view result) {
    // Only the first blank line divides head from body, so later ones inside the body are kept.
    const size_t end = result.find("\r\n\r\n");
    return end == result.npos ? result : result.substr(end + 4);
}

bool IsCutShort(std::string_view response) {
    constexpr std::string_view kHeadEnd = "\r\n\r\n";
    const size_t headEnd = response.find(kHeadEnd);
    if (headEnd == response.npos) {
        return true;
    }
    // The added 2 keeps the "\r\n" of the last header line, without which ContentLength would miss
    // a length named there.
    const std::optional<size_t> length = ContentLength(response.substr(0, headEnd + 2));
    // With "Content-Length: 120", 119 body bytes are cut short, while 120 or more pass.
    return length && response.size() - (headEnd + kHeadEnd.size()) < *length;
}

bool HttpClient::FetchUrl(const std::string& url, const std::string& cachePath, std::string& result,
                          HttpVersion version, std::string_view extraHeaders) const {
    // The socket speaks plain HTTP only: a secure server is reached through the system download
    // alone, with its certificate checks, never by a request in the clear.
    if (text::IsHttpsUrl(url)) {
        return DownloadBySystem(url, result, cachePath);
    }
    std::string host;
    text::Field(url, "/", 2, host);
    if (FetchBySocket(host, url, result, cachePath, version, extraHeaders)) {
        return true;
    }
    result.clear();
    if (Stopped()) {
        return false;
    }
    // "scheme://host" is everything before the third "/".
    const size_t pathStart =
        url.find('/', url.find("//") == std::string::npos ? 0 : url.find("//") + 2);
    const std::string target =
        pathStart == std::string::npos ? std::string() : url.substr(pathStart);
    if (!target.empty() && FetchBySocket(host, target, result, cachePath, version, extraHeaders)) {
        return true;
    }
    // An attempt refused for its status leaves the server's answer in result, which must not reach
    // the caller as data.
    result.clear();
    if (Stopped()) {
        return false;
    }
    return DownloadBySystem(url, result, cachePath);
}

bool HttpClient::ConnectHost(const std::string& host, Connection& connection, bool hostIsNumeric,
                             int port) const {
    std::string name;
    int hostPort = kDefaultHttpPort;
    if (!SplitHostPort(host, name, hostPort)) {
        return false;
    }
    std::optional<uint32_t> address = os::ResolveIPv4(name);
    if (!address && !hostIsNumeric) {
        return false;
    }
    connection.address = address.value_or(0);
    // An explicit port overrides the one in host: "name:8787" with port -1 connects to 8787, with
    // port 80 to 80.
    connection.port = static_cast<uint16_t>(port == -1 ? hostPort : port);
    connection.timeoutMs = timeoutMs_;
    connection.socket = os::OpenTcpSocket();
    if (connection.socket == os::kNoSocket) {
        return false;
    }
    if (os::SetSendTimeout(connection.socket, connection.timeoutMs)) {
        os::SetReceiveTimeout(connection.socket, connection.timeoutMs);
    }
    if (!os::ConnectSocket(connection.socket, connection.address, connection.port,
                           connection.timeoutMs)) {
        // A failed connect closes the socket here and resets the handle; after success the caller
        // has to close it.
        os::CloseSocket(connection.socket);
        connection.socket = os::kNoSocket;
        return false;
    }
    return true;
}

bool HttpClient::FetchBySocket(const std::string& host, const std::string& target,
                               std::string& result, const std::string& cachePath,
                               HttpVersion version, std::string_view extraHeaders) const {
    // Removed up front so that a failed attempt leaves no earlier fetch's copy behind.
    os::RemoveFile(cachePath);
    Pause(kWaitBeforeConnectMs);
    if (Stopped()) {
        result.clear();
        return false;
    }
    Connection connection;
    if (!ConnectHost(host, connection, false, -1)) {
        return false;
    }
    const std::string request = BuildGetRequest(target, version, host, extraHeaders);
    os::SendBytes(connection.socket, request);

    // Fixed once before the loop, so steady small blocks cannot extend it: a 5000 ms time-out
    // allows 15000 ms in all.
    const int64_t deadline =
        os::MonotonicMilliseconds() + int64_t{kDeadlineInTimeouts} * timeoutMs_;
    const auto block = std::make_unique<char[]>(kReceiveBlockBytes + 1);
    std::string response;
    bool complete = true;
    while (true) {
        // Silence for a whole time-out, the deadline or a stop ends the transfer unfinished.
        if (!AwaitBytes(connection.socket, timeoutMs_, deadline)) {
            complete = false;
            break;
        }
        std::fill_n(block.get(), kReceiveBlockBytes + 1, '\0');
        const long received = os::ReceiveBytes(connection.socket, block.get(), kReceiveBlockBytes);
        if (received < 0) {
            // A reset or a time-out before the server closed: what came is not the whole answer.
            complete = false;
            break;
        }
        if (received == 0) {
            // An orderly close ends the answer with complete still true; IsCutShort then judges
            // whether enough arrived.
            break;
        }
        const std::string_view text = UpToNul(std::string_view(block.get(), received));
        // A block that opens with NUL ends the reading as a close does, and is likewise left to
        // IsCutShort.
        if (text.empty()) {
            break;
        }
        response += text;
        // Checked after appending, so the text can pass the limit by at most one block before the
        // transfer is dropped.
        if (response.size() > kMaxResponseBytes) {
            complete = false;
            break;
        }
    }
    os::CloseSocket(connection.socket);

    if (!complete || Stopped() || IsCutShort(response)) {
        result.clear();  // a cut-off answer must not pass for a whole one
        return false;
    }
    result = std::move(response);
    if (!IsSuccessStatus(result)) {
        return false;
    }
    // Reached only by a whole, successful answer; the cache copy includes the HTTP head.
    files::SaveAtomically(cachePath, result);
    return true;
}

bool HttpClient::DownloadBySystem(const std::string& url, std::string& result,
                                  const std::string& cachePath) const {
    result.clear();
    os::RemoveFile(cachePath);
    std::string bytes;
    // The stop is looked at again after the download, since it may be given just as the file
    // completes. Whichever test fails, the file is removed and result stays empty.
    if (!os::DownloadUrlToFile(url, cachePath, kMaxResponseBytes, kDeadlineInTimeouts * timeoutMs_,
                               [this] { return Stopped(); }) ||
        Stopped() || !os::PathExists(cachePath) ||
        !files::ReadWhole(cachePath, bytes, files::Mode::Binary)) {
        os::RemoveFile(cachePath);
        return false;
    }
    // A NUL drops only the rest of its own 524288-byte block; text from the next block is still
    // appended.
    for (size_t start = 0; start < bytes.size(); start += kFileBlockBytes) {
        result += UpToNul(std::string_view(bytes).substr(start, kFileBlockBytes));
    }
    return true;
}
