// The seam on Windows. Every call uses the W functions with an explicit code page 932 conversion,
// so the program behaves the same on a Windows whose ANSI code page is not 932.
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h must come before windows.h.
#include <windows.h>

#include <urlmon.h>
#include <wininet.h>

#include <io.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "common/os.h"
#include "common/text.h"
#include "common/wide_win.h"

namespace os {
namespace {

constexpr UINT kShiftJis = 932;
constexpr UINT kEucJp = 20932;

constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;  // 100 ns units since 1601

// 100 ns units since 1970.
int64_t SinceUnixEpoch(const FILETIME& fileTime) {
    return static_cast<int64_t>((uint64_t{fileTime.dwHighDateTime} << 32) |
                                fileTime.dwLowDateTime) -
           kUnixEpochAsFileTime;
}

bool ToSystemTime(int64_t utc, SYSTEMTIME& out) {
    const int64_t ticks = utc * 10000000LL + kUnixEpochAsFileTime;
    if (ticks < 0) {
        return false;
    }
    FILETIME fileTime{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return FileTimeToSystemTime(&fileTime, &out) != 0;
}

// The zone's rules for one year, so dates in past years get the daylight saving of their year.
TIME_ZONE_INFORMATION ReadZoneForYear(int year) {
    TIME_ZONE_INFORMATION zone{};
    DYNAMIC_TIME_ZONE_INFORMATION dynamicZone{};
    if (GetDynamicTimeZoneInformation(&dynamicZone) == TIME_ZONE_ID_INVALID ||
        !GetTimeZoneInformationForYear(static_cast<USHORT>(year), &dynamicZone, &zone)) {
        GetTimeZoneInformation(&zone);
    }
    return zone;
}

// Reading the rules goes to the registry, and the gadget converts for every list row and every
// second: each thread keeps the rules of the years it used for a minute, so a change of the PC's
// zone still shows within a minute.
constexpr ULONGLONG kZoneRulesLifetimeMs = 60000;

TIME_ZONE_INFORMATION ZoneForYear(int year) {
    struct Rules {
        ULONGLONG readAt = 0;
        TIME_ZONE_INFORMATION zone{};
    };
    thread_local std::map<int, Rules> rulesByYear;
    const ULONGLONG now = GetTickCount64();
    auto [rules, added] = rulesByYear.try_emplace(year);
    if (added || now - rules->second.readAt >= kZoneRulesLifetimeMs) {
        rules->second = {now, ReadZoneForYear(year)};
    }
    return rules->second.zone;
}

}  // namespace

std::string ExecutableFolder() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    std::string path = Narrow(std::wstring_view(buffer, length));
    path.erase(path.rfind('\\') + 1);
    return path;
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const std::string& path) {
    return CreateDirectoryW(Widen(path).c_str(), nullptr);
}

bool RemoveFile(const std::string& path) {
    return DeleteFileW(Widen(path).c_str());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

bool FlushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool CopyReplacing(const std::string& from, const std::string& to) {
    return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE);
}

bool ReadExclusive(const std::string& path, std::string& bytes) {
    const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.clear();
    char block[65536];
    DWORD got = 0;
    bool read = true;
    while ((read = ReadFile(file, block, sizeof block, &got, nullptr)) && got > 0) {
        bytes.append(block, got);
    }
    CloseHandle(file);
    return read;
}

std::vector<std::string> ListSubfolders(const std::string& folder, bool skipLinks) {
    std::vector<std::string> subfolders;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Widen(folder + "*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return subfolders;
    }
    do {
        const std::wstring name = found.cFileName;
        const DWORD attributes = found.dwFileAttributes;
        if (name == L"." || name == L".." || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (skipLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
            continue;
        }
        subfolders.push_back(folder + Narrow(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return subfolders;
}

std::optional<int64_t> LocalToUtc(const LocalDateTime& local) {
    const LocalDateTime valid = Normalized(local);
    if (valid.year < 1601 || valid.year > 30827) {
        return std::nullopt;
    }
    SYSTEMTIME localTime{};
    localTime.wYear = static_cast<WORD>(valid.year);
    localTime.wMonth = static_cast<WORD>(valid.month);
    localTime.wDay = static_cast<WORD>(valid.day);
    localTime.wHour = static_cast<WORD>(valid.hour);
    localTime.wMinute = static_cast<WORD>(valid.minute);
    localTime.wSecond = static_cast<WORD>(valid.second);
    TIME_ZONE_INFORMATION zone = ZoneForYear(valid.year);
    SYSTEMTIME utcTime;
    FILETIME fileTime;
    if (!TzSpecificLocalTimeToSystemTime(&zone, &localTime, &utcTime) ||
        !SystemTimeToFileTime(&utcTime, &fileTime)) {
        return std::nullopt;
    }
    return SinceUnixEpoch(fileTime) / 10000000LL;
}

LocalDateTime UtcToLocal(int64_t utc) {
    SYSTEMTIME utcTime;
    SYSTEMTIME localTime;
    if (!ToSystemTime(utc, utcTime)) {
        return CivilFromSeconds(utc);
    }
    TIME_ZONE_INFORMATION zone = ZoneForYear(utcTime.wYear);
    if (!SystemTimeToTzSpecificLocalTime(&zone, &utcTime, &localTime)) {
        return CivilFromSeconds(utc);
    }
    LocalDateTime local;
    local.year = localTime.wYear;
    local.month = localTime.wMonth;
    local.day = localTime.wDay;
    local.hour = localTime.wHour;
    local.minute = localTime.wMinute;
    local.second = localTime.wSecond;
    local.weekday = localTime.wDayOfWeek;
    return local;
}

std::u16string Cp932ToUtf16(std::string_view cp932) {
    if (cp932.empty()) {
        return {};
    }
    const int size = static_cast<int>(cp932.size());
    const int length = MultiByteToWideChar(kShiftJis, 0, cp932.data(), size, nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(kShiftJis, 0, cp932.data(), size, wide.data(), length);
    return std::u16string(wide.begin(), wide.end());
}

namespace {

// `flags` 0 maps a character the code page lacks to the system's look-alike (best fit), which
// reads better in a text than '?'; WC_NO_BEST_FIT_CHARS to the default character, which `lossy`
// then tells.
std::string ToCp932(std::u16string_view utf16, DWORD flags, bool& lossy) {
    lossy = false;
    if (utf16.empty()) {
        return {};
    }
    const std::wstring wide(utf16.begin(), utf16.end());
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(kShiftJis, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(length, '\0');
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(kShiftJis, flags, wide.data(), size, bytes.data(), length, nullptr,
                        flags == 0 ? nullptr : &usedDefault);
    lossy = usedDefault != FALSE;
    return bytes;
}

}  // namespace

std::string Utf16ToCp932(std::u16string_view utf16) {
    bool lossy = false;
    return ToCp932(utf16, 0, lossy);
}

bool IsExpressibleInCp932(std::u16string_view utf16) {
    bool lossy = false;
    ToCp932(utf16, WC_NO_BEST_FIT_CHARS, lossy);
    return !lossy;
}

std::string EucJpToCp932(std::string_view eucJp) {
    if (eucJp.empty()) {
        return {};
    }
    const int size = static_cast<int>(eucJp.size());
    const int length = MultiByteToWideChar(kEucJp, 0, eucJp.data(), size, nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(kEucJp, 0, eucJp.data(), size, wide.data(), length);
    return Narrow(wide);
}

int64_t MonotonicMilliseconds() {
    return static_cast<int64_t>(GetTickCount64());
}

int64_t UtcMilliseconds() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return SinceUnixEpoch(now) / 10000;
}

void SleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) {
        Sleep(static_cast<DWORD>(milliseconds));
    }
}

namespace {
std::once_flag g_networkingStarted;
std::atomic<bool> g_networkingRunning{false};

SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

bool SetTimeout(SocketHandle socket, int option, int milliseconds) {
    const DWORD limit = static_cast<DWORD>(milliseconds);
    return setsockopt(Native(socket), SOL_SOCKET, option, reinterpret_cast<const char*>(&limit),
                      sizeof limit) == 0;
}

// Ends a URL download that grows past its size limit, runs past its deadline or is cancelled,
// and keeps the HTTP status: urlmon hands an error page over as if it were the resource.
class DownloadGuard final : public IBindStatusCallback,
                            public IHttpNegotiate,
                            public IServiceProvider {
  public:
    DownloadGuard(size_t maxBytes, int deadlineMs, const std::function<bool()>& cancelled,
                  bool secure)
        : maxBytes_(maxBytes),
          deadline_(MonotonicMilliseconds() + deadlineMs),
          cancelled_(cancelled),
          secure_(secure) {}
    ~DownloadGuard() { ForgetBinding(); }

    // No HTTP status seen (not an HTTP transfer) counts as success; the HRESULT covers the rest.
    bool StatusIsSuccess() const { return status_ == 0 || (status_ >= 200 && status_ <= 299); }

    // Any thread: aborts the binding once the download is due to end. A server that sends its
    // headers and then nothing brings no progress reports, and urlmon's wait for a synchronous
    // download runs no timer or APC of its thread meanwhile (Wine's dispatches only its own
    // notifications), so this is what ends such a download. Abort only asks the protocol to stop;
    // the binding reports the end on the download's thread.
    void AbortWhenDue() {
        if (abortSent_ || !IsDue()) {
            return;
        }
        IBinding* binding = nullptr;
        {
            const std::lock_guard<std::mutex> lock(bindingMutex_);
            binding = binding_;
            if (binding == nullptr || abortSent_.exchange(true)) {
                return;  // not started yet (the next tick looks again), or aborted already
            }
            binding->AddRef();  // OnStopBinding may drop the guard's reference meanwhile
        }
        binding->Abort();
        binding->Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IBindStatusCallback) {
            *object = static_cast<IBindStatusCallback*>(this);
        } else if (iid == IID_IHttpNegotiate) {
            *object = static_cast<IHttpNegotiate*>(this);
        } else if (iid == IID_IServiceProvider) {
            *object = static_cast<IServiceProvider*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // Lives on the caller's stack for the whole download.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // urlmon looks for IHttpNegotiate with QueryInterface or through the service provider.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override {
        if (service == IID_IHttpNegotiate) {
            return QueryInterface(iid, object);
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD,
                                                   LPWSTR* additionalHeaders) override {
        *additionalHeaders = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD code, LPCWSTR, LPCWSTR,
                                         LPWSTR* additionalHeaders) override {
        status_ = code;
        if (additionalHeaders != nullptr) {
            *additionalHeaders = nullptr;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG, ULONG status,
                                         LPCWSTR text) override {
        // A secure download must not be redirected into the clear.
        if (secure_ && status == BINDSTATUS_REDIRECTING &&
            (text == nullptr || !text::IsHttpsUrl(Narrow(text)))) {
            return E_ABORT;
        }
        return progress > maxBytes_ || IsDue() ? E_ABORT : S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding* binding) override {
        const std::lock_guard<std::mutex> lock(bindingMutex_);
        if (binding_ == nullptr && binding != nullptr) {
            binding_ = binding;
            binding_->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override {
        ForgetBinding();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

  private:
    bool IsDue() const {
        return (cancelled_ && cancelled_()) || MonotonicMilliseconds() > deadline_;
    }
    void ForgetBinding() {
        const std::lock_guard<std::mutex> lock(bindingMutex_);
        if (binding_ != nullptr) {
            binding_->Release();
            binding_ = nullptr;
        }
    }

    size_t maxBytes_;
    int64_t deadline_;
    const std::function<bool()>& cancelled_;
    bool secure_;
    DWORD status_ = 0;
    std::mutex bindingMutex_;
    IBinding* binding_ = nullptr;  // from OnStartBinding to OnStopBinding
    std::atomic<bool> abortSent_{false};
};

// Runs the guard's AbortWhenDue on the system's timer thread while it lives.
class DownloadAbortTimer {
  public:
    explicit DownloadAbortTimer(DownloadGuard& guard) {
        CreateTimerQueueTimer(&timer_, nullptr, &Tick, &guard, kTickMs, kTickMs, WT_EXECUTEDEFAULT);
    }
    // Waits for a tick that is running: the guard outlives every one.
    ~DownloadAbortTimer() {
        if (timer_ != nullptr) {
            DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
        }
    }
    DownloadAbortTimer(const DownloadAbortTimer&) = delete;
    DownloadAbortTimer& operator=(const DownloadAbortTimer&) = delete;

  private:
    // How soon a stop request ends a silent download.
    static constexpr DWORD kTickMs = 50;

    static void CALLBACK Tick(void* guard, BOOLEAN) {
        static_cast<DownloadGuard*>(guard)->AbortWhenDue();
    }

    HANDLE timer_ = nullptr;
};

int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) {
        return -1;
    }
    return (int64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}
}  // namespace

void StartNetworking() {
    std::call_once(g_networkingStarted, [] {
        WSADATA data;
        g_networkingRunning = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
}

void StopNetworking() {
    if (g_networkingRunning.exchange(false)) {
        WSACleanup();
    }
}

std::optional<uint32_t> ResolveIPv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        return std::nullopt;
    }
    const uint32_t address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return address;
}

SocketHandle OpenTcpSocket() {
    const SOCKET handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return handle == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(handle);
}

bool SetSendTimeout(SocketHandle socket, int milliseconds) {
    return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool SetReceiveTimeout(SocketHandle socket, int milliseconds) {
    return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}

bool ConnectSocket(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMs) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    // A blocking connect waits as long as the system retries (about 20 s for a silent peer).
    u_long nonBlocking = 1;
    if (ioctlsocket(Native(socket), FIONBIO, &nonBlocking) != 0) {
        return false;
    }
    bool connected = connect(Native(socket), reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    if (!connected && WSAGetLastError() == WSAEWOULDBLOCK) {
        // select rather than WSAPoll: before Windows 10 2004, WSAPoll never reports a refused
        // connection, which would then wait out the whole time-out. A failure shows as an
        // exception.
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(Native(socket), &writable);
        fd_set failed;
        FD_ZERO(&failed);
        FD_SET(Native(socket), &failed);
        const int limitMs = timeoutMs > 0 ? timeoutMs : 0;
        timeval limit{limitMs / 1000, (limitMs % 1000) * 1000};
        int error = 0;
        int length = sizeof error;
        connected = select(0, nullptr, &writable, &failed, &limit) > 0 &&
                    FD_ISSET(Native(socket), &writable) && !FD_ISSET(Native(socket), &failed) &&
                    getsockopt(Native(socket), SOL_SOCKET, SO_ERROR,
                               reinterpret_cast<char*>(&error), &length) == 0 &&
                    error == 0;
    }
    // Blocking again: from here on the send and receive time-outs bound every wait.
    u_long blocking = 0;
    return ioctlsocket(Native(socket), FIONBIO, &blocking) == 0 && connected;
}

long SendBytes(SocketHandle socket, std::string_view bytes) {
    return send(Native(socket), bytes.data(), static_cast<int>(bytes.size()), 0);
}

long ReceiveBytes(SocketHandle socket, char* buffer, size_t size) {
    const int received = recv(Native(socket), buffer, static_cast<int>(size), 0);
    return received == SOCKET_ERROR ? -1 : received;
}

SocketWait WaitReadable(SocketHandle socket, int milliseconds) {
    // WSAPoll rather than select: after select has seen a reset, Wine's recv reports an orderly
    // close, and a cut-off answer would pass for a whole one. POLLERR tells the reset apart.
    if (socket == kNoSocket) {
        return SocketWait::Failed;
    }
    WSAPOLLFD watched{};
    watched.fd = Native(socket);
    watched.events = POLLRDNORM;
    const int ready = WSAPoll(&watched, 1, milliseconds > 0 ? milliseconds : 0);
    if (ready == SOCKET_ERROR || (ready > 0 && (watched.revents & (POLLERR | POLLNVAL)) != 0)) {
        return SocketWait::Failed;
    }
    return ready == 0 ? SocketWait::TimedOut : SocketWait::Ready;
}

void CloseSocket(SocketHandle socket) {
    shutdown(Native(socket), SD_BOTH);
    closesocket(Native(socket));
}

bool DownloadUrlToFile(const std::string& url, const std::string& path, size_t maxBytes,
                       int deadlineMs, const std::function<bool()>& cancelled) {
    if (cancelled && cancelled()) {
        return false;
    }
    const std::wstring wideUrl = Widen(url);
    const std::wstring widePath = Widen(path);
    DeleteUrlCacheEntryW(wideUrl.c_str());
    DownloadGuard guard(maxBytes, deadlineMs, cancelled, text::IsHttpsUrl(url));
    HRESULT result;
    {
        const DownloadAbortTimer abortTimer(guard);
        result = URLDownloadToFileW(nullptr, wideUrl.c_str(), widePath.c_str(), 0, &guard);
    }
    // A body without a progress report past the limit is checked once it is on disk.
    if (FAILED(result) || !guard.StatusIsSuccess() ||
        FileSize(path) > static_cast<int64_t>(maxBytes)) {
        // urlmon copies what it received to the file even when the transfer failed.
        DeleteFileW(widePath.c_str());
        return false;
    }
    return true;
}

}  // namespace os
