// The seam on POSIX systems, used by the native build and its tests.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>

#include "common/os.h"
#include "common/text.h"

namespace os {
namespace {

// Works on its own copy, so the caller keeps the '\' form: "data\list.txt" goes to the system as
// "data/list.txt". Each function here that hands the system a path goes through this first.
std::string NativePath(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// Converts with iconv. An input unit the source encoding does not know (`badUnit` bytes) becomes
// `replacement`, as the Win32 conversions put a default character in its place.
std::string Convert(const char* to, const char* from, std::string_view input, size_t badUnit,
                    std::string_view replacement) {
    iconv_t cd = iconv_open(to, from);
    // An unsupported pair of encodings gives an empty string, which the caller cannot tell from
    // empty input.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    std::string output;
    char buffer[4096];
    // iconv wants a pointer to a non-const pointer because it moves it forward; `in` and `inLeft`
    // thus always mark what is still to convert.
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        // Append before looking at the error: the text converted ahead of a bad unit is already in
        // the buffer and would be lost otherwise.
        output.append(buffer, out - buffer);
        // E2BIG only means the buffer is full, so the loop carries on from `in` without a
        // replacement.
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character cut off at the end can be shorter than `badUnit`: with 1 byte left and a
            // unit of 2, skipping 2 would wrap `inLeft` to a huge number.
            const size_t skip = inLeft < badUnit ? inLeft : badUnit;
            in += skip;
            inLeft -= skip;
            output.append(replacement);
        }
    }
    iconv_close(cd);
    return output;
}

}  // namespace

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminating zero, so the length bounds the string; a failure gives an empty
    // path.
    std::string path(buffer, length > 0 ? length : 0);
    // Keeps the last '/': "/opt/app/run" becomes "/opt/app/". Without any '/', rfind gives npos,
    // npos + 1 wraps to 0 and the result is empty.
    path.erase(path.rfind('/') + 1);
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

bool PathExists(const std::string& path) {
    // stat follows links, so a link whose target is gone counts as missing.
    struct stat info;
    return stat(NativePath(path).c_str(), &info) == 0;
}

// Makes one level only: false when the parent is missing, and also when the folder already exists.
bool MakeFolder(const std::string& path) {
    return mkdir(NativePath(path).c_str(), 0755) == 0;
}

bool RemoveFile(const std::string& path) {
    return unlink(NativePath(path).c_str()) == 0;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(NativePath(path).c_str(), mode);
}

bool FlushToDisk(std::FILE* file) {
    // The order matters: fsync only covers what fflush has already handed to the kernel.
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

// rename swaps the name in one step, but only within one file system; across two it fails.
bool MoveReplacing(const std::string& from, const std::string& to) {
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool CopyReplacing(const std::string& from, const std::string& to) {
    std::string bytes;
    // The source is read into memory before the target is opened, since "wb" empties the target at
    // once; an unreadable source leaves the old target as it was.
    if (!ReadExclusive(from, bytes)) {
        return false;
    }
    std::FILE* file = OpenFile(to, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write; it flushes the last buffered
    // bytes, so its failure counts as a failed copy.
    return std::fclose(file) == 0 && written;
}

bool ReadExclusive(const std::string& path, std::string& bytes) {
    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // Cleared only after the file has opened: a failed open leaves the caller's string untouched,
    // while a later read error leaves the part read so far.
    bytes.clear();
    char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.append(block, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

std::vector<std::string> ListSubfolders(const std::string& folder, bool skipLinks) {
    std::vector<std::string> subfolders;
    DIR* listing = opendir(NativePath(folder).c_str());
    if (listing == nullptr) {
        return subfolders;
    }
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + name;
        struct stat info;
        // lstat looks at the entry itself, so a link shows as a link. An entry deleted since it
        // was listed is passed over.
        if (lstat(NativePath(path).c_str(), &info) != 0) {
            continue;
        }
        const bool isLink = S_ISLNK(info.st_mode);
        // For a link that may stay, stat overwrites `info` with the target's data, so the folder
        // test below judges the target; a dangling link drops out.
        if (isLink && (skipLinks || stat(NativePath(path).c_str(), &info) != 0)) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            subfolders.push_back(path);
        }
    }
    closedir(listing);
    return subfolders;
}

std::optional<int64_t> LocalToUtc(const LocalDateTime& local) {
    const LocalDateTime valid = Normalized(local);
    std::tm fields{};
    // tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    fields.tm_year = valid.year - 1900;
    fields.tm_mon = valid.month - 1;
    fields.tm_mday = valid.day;
    fields.tm_hour = valid.hour;
    fields.tm_min = valid.minute;
    fields.tm_sec = valid.second;
    // A negative value lets mktime work out from the zone's rules whether daylight saving applies.
    fields.tm_isdst = -1;
    const std::time_t utc = std::mktime(&fields);
    // mktime returns -1 for a failure but also for the second before 1970 began in UTC. Depending
    // on the zone, that second falls in local 1969 or 1970, so in those years -1 is accepted as a
    // time.
    if (utc == static_cast<std::time_t>(-1) && !(valid.year == 1969 || valid.year == 1970)) {
        return std::nullopt;
    }
    return int64_t{utc};
}

LocalDateTime UtcToLocal(int64_t utc) {
    const std::time_t moment = static_cast<std::time_t>(utc);
    std::tm fields{};
    // Fills the caller's struct instead of a shared static one, so threads can convert at the same
    // time.
    localtime_r(&moment, &fields);
    LocalDateTime local;
    local.year = fields.tm_year + 1900;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    local.second = fields.tm_sec;
    local.weekday = fields.tm_wday;
    return local;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
    // The replacement is one whole UTF-16LE unit, '?' and a zero byte; the explicit length keeps
    // that zero, and an even byte count is what the halving below relies on.
    const std::string bytes = Convert("UTF-16LE", "CP932", cp932, 1, std::string_view("?\0", 2));
    std::u16string result(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < result.size(); ++i) {
        // The bytes go through unsigned char so that values from 0x80 up are not sign-extended:
        // 0x42, 0x30 gives 0x3042.
        result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return result;
}

std::string Utf16ToCp932(std::u16string_view utf16) {
    std::string bytes;
    bytes.reserve(utf16.size() * 2);
    // Low byte first whatever the machine's own order, to match "UTF-16LE": 0x3042 becomes 0x42,
    // 0x30. A bad unit is therefore 2 bytes.
    for (char16_t unit : utf16) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return Convert("CP932", "UTF-16LE", bytes, 2, "?");
}

// A look-alike (iconv maps "¥" to '\') or a '?' does not come back unchanged.
bool IsExpressibleInCp932(std::u16string_view utf16) {
    // A '?' in the original text survives the round trip and passes; one put in for "é" differs
    // from the original and fails.
    return Cp932ToUtf16(Utf16ToCp932(utf16)) == utf16;
}

std::string EucJpToCp932(std::string_view eucJp) {
    return Convert("CP932", "EUC-JP-MS", eucJp, 1, "?");
}

namespace {
int64_t ReadMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // Widened before multiplying, so a 32-bit time_t cannot overflow. Parts of a millisecond are
    // cut off.
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}
}  // namespace

int64_t MonotonicMilliseconds() {
    return ReadMilliseconds(CLOCK_MONOTONIC);
}

int64_t UtcMilliseconds() {
    return ReadMilliseconds(CLOCK_REALTIME);
}

void SleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    // The nanoseconds must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the remaining time in `pause`, so the next round
    // sleeps only the rest.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

namespace {
std::once_flag g_networkingStarted;

bool SetTimeout(SocketHandle socket, int option, int milliseconds) {
    // 2500 ms becomes 2 s and 500000 µs. Zero means no time-out at all, not an immediate one.
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    return setsockopt(static_cast<int>(socket), SOL_SOCKET, option, &limit, sizeof limit) == 0;
}

// The write callback's state for one download. It lives on DownloadUrlToFile's stack, and that
// function, not this struct, closes the file.
struct DownloadLimit {
    std::FILE* file;
    size_t maxBytes;
    size_t written = 0;
};

size_t WriteLimited(char* data, size_t size, size_t count, void* context) {
    auto* limit = static_cast<DownloadLimit*>(context);
    const size_t bytes = size * count;
    // Counted before writing, so the file never grows past the limit: with 900 of 1000 bytes
    // written, a block of 200 makes 1100 and is refused whole. A body of exactly `maxBytes`
    // passes.
    limit->written += bytes;
    if (limit->written > limit->maxBytes) {
        return 0;  // makes the transfer fail
    }
    // A short write, as on a full disk, returns fewer bytes than libcurl handed over, which also
    // fails the transfer.
    return std::fwrite(data, 1, bytes, limit->file);
}

// libcurl calls this at least once a second, even while the server keeps silent.
int AbortWhenCancelled(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<const std::function<bool()>*>(context);
    // The emptiness test comes first because calling an empty std::function throws. A nonzero
    // result makes libcurl abort.
    return *cancelled && (*cancelled)() ? 1 : 0;
}

bool IsSuccessCode(long code) {
    return code >= 200 && code <= 299;
}
}  // namespace

void StartNetworking() {
    // call_once lets each download call this again, from any thread, while libcurl is set up a
    // single time.
    std::call_once(g_networkingStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void StopNetworking() {}

std::optional<uint32_t> ResolveIPv4(const std::string& host) {
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        return std::nullopt;
    }
    // Copied out before the list is freed, and left in network byte order, as ConnectSocket
    // expects it.
    const uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

SocketHandle OpenTcpSocket() {
    // SOCK_CLOEXEC keeps a program started with exec from inheriting the connection.
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return handle < 0 ? kNoSocket : handle;
}

bool SetSendTimeout(SocketHandle socket, int milliseconds) {
    return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool SetReceiveTimeout(SocketHandle socket, int milliseconds) {
    return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}

// Starts the connection in non-blocking mode, waits for the outcome with poll, then restores the
// old flags. `port` is in host order, `address` in network order. On failure the socket stays open
// and the caller still has to close it.
bool ConnectSocket(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMs) {
    const int handle = static_cast<int>(socket);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    // A blocking connect waits as long as the system retries (minutes for a silent peer).
    const int flags = fcntl(handle, F_GETFL);
    if (flags < 0 || fcntl(handle, F_SETFL, flags | O_NONBLOCK) != 0) {
        return false;
    }
    bool connected = connect(handle, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    if (!connected && errno == EINPROGRESS) {
        // A fixed end time, so that signals restarting the poll do not lengthen the wait.
        const int64_t deadline = MonotonicMilliseconds() + std::max(timeoutMs, 0);
        pollfd watched{handle, POLLOUT, 0};
        int ready;
        do {
            // Held at 0 or more, because poll takes a negative time-out as waiting without end.
            const int64_t left = std::max<int64_t>(deadline - MonotonicMilliseconds(), 0);
            ready = poll(&watched, 1, static_cast<int>(left));
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t length = sizeof error;
        // A refused connection also wakes the poll, so SO_ERROR must tell success from failure;
        // `ready` is 0 when time ran out.
        connected = ready > 0 && getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                    error == 0;
    }
    // Blocking again: from here on the send and receive time-outs bound every wait.
    return fcntl(handle, F_SETFL, flags) == 0 && connected;
}

long SendBytes(SocketHandle socket, std::string_view bytes) {
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE and by default
    // end the process; now it returns -1. Fewer bytes than asked may be sent, so the caller must
    // go by the count.
    return send(static_cast<int>(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

long ReceiveBytes(SocketHandle socket, char* buffer, size_t size) {
    const ssize_t received = recv(static_cast<int>(socket), buffer, size, 0);
    return received < 0 ? -1 : static_cast<long>(received);
}

SocketWait WaitReadable(SocketHandle socket, int milliseconds) {
    if (socket == kNoSocket) {
        return SocketWait::Failed;  // poll would skip it and report a time-out
    }
    pollfd watched{static_cast<int>(socket), POLLIN, 0};
    // A negative wait would block poll forever; as 0 it only looks at the present state.
    const int ready = poll(&watched, 1, milliseconds > 0 ? milliseconds : 0);
    if (ready < 0) {
        // A signal cut the wait short: the caller looks at its clock and waits again.
        return errno == EINTR ? SocketWait::TimedOut : SocketWait::Failed;
    }
    if (ready == 0) {
        return SocketWait::TimedOut;
    }
    // A hang-up or an error is for ReceiveBytes to report; only a bad handle fails the wait.
    return (watched.revents & POLLNVAL) != 0 ? SocketWait::Failed : SocketWait::Ready;
}

void CloseSocket(SocketHandle socket) {
    // shutdown ends the connection itself, even if another descriptor still refers to the socket;
    // close only gives up this one.
    shutdown(static_cast<int>(socket), SHUT_RDWR);
    close(static_cast<int>(socket));
}

bool DownloadUrlToFile(const std::string& url, const std::string& path, size_t maxBytes,
                       int deadlineMs, const std::function<bool()>& cancelled) {
    // Checked before the file is opened: a download cancelled by now leaves an existing file at
    // `path` alone, whereas later failures remove it.
    if (cancelled && cancelled()) {
        return false;
    }
    StartNetworking();
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr) {
        return false;
    }
    DownloadLimit limit{file, maxBytes};
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteLimited);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &limit);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled);
    // Progress reports are off by default; without this, AbortWhenCancelled would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(deadlineMs));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR,
                     text::IsHttpsUrl(url) ? "https" : "http,https");
    const CURLcode result = curl_easy_perform(curl);
    // FAILONERROR leaves out 3xx and 1xx answers that were not followed up.
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    // Closed before the checks, since the last buffered bytes may only fail to reach the disk
    // here.
    const bool closed = std::fclose(file) == 0;
    if (result != CURLE_OK || !IsSuccessCode(code) || !closed) {
        RemoveFile(path);  // an error page or a cut-off body must not be taken for the resource
        return false;
    }
    return true;
}

}  // namespace os
