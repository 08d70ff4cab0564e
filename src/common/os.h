// The small seam between the portable core and the operating system. One implementation per
// platform (os_win32.cpp, os_posix.cpp); the core reaches files, folders, local time and code
// pages only through here. Paths are the program's own Windows-style paths ('\' separators).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/local_time.h"

namespace os {

// Folder of the running executable, with a trailing '\'.
std::string ExecutableFolder();

bool PathExists(const std::string& path);
bool MakeFolder(const std::string& path);
bool RemoveFile(const std::string& path);

// fopen with a binary mode ("rb", "wb"); text-mode translation is done by the callers.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Writes bytes to an open file; the test fault hook below can cut the write short.
bool WriteBytes(std::FILE* file, std::string_view bytes);

// Flushes the C runtime's buffer and the system's cache of the file to the disk.
bool FlushToDisk(std::FILE* file);

// Moves `from` over `to` in one step, replacing `to` when it exists.
bool MoveReplacing(const std::string& from, const std::string& to);

// Copies a file, replacing `to` when it exists.
bool CopyReplacing(const std::string& from, const std::string& to);

// Reads the whole file, opened so that no other program may have it open at the same time (on
// Windows; elsewhere a plain read). False when it cannot be opened that way, e.g. while a
// running program holds it.
bool ReadExclusive(const std::string& path, std::string& bytes);

// The folders directly inside `folder` (which ends with '\'), as full paths without a trailing
// '\', in the order the file system lists them. Links to other folders (junctions, symbolic
// links) are left out when `skipLinks` is set. Empty when the folder cannot be listed.
std::vector<std::string> ListSubfolders(const std::string& folder, bool skipLinks);

// Seconds since 1970 UTC for a local calendar time; nullopt for a time that cannot be converted.
std::optional<int64_t> LocalToUtc(const LocalDateTime& local);
LocalDateTime UtcToLocal(int64_t utc);

// Code page 932 <-> UTF-16, and EUC-JP (code page 20932) -> code page 932. Text keeps the
// system's look-alikes for characters the code page lacks, so a path must be checked with
// IsExpressibleInCp932 first: "José" would become the path of a folder "Jose".
std::u16string Cp932ToUtf16(std::string_view cp932);
std::string Utf16ToCp932(std::u16string_view utf16);
std::string EucJpToCp932(std::string_view eucJp);
// Whether the text converts to code page 932 without a look-alike or a '?'.
bool IsExpressibleInCp932(std::u16string_view utf16);

// Milliseconds from an arbitrary start that only moves forward; for deadlines.
int64_t MonotonicMilliseconds();
// Milliseconds since 1970 UTC by the PC's clock, which jumps when the clock is set; for
// comparing the PC's clock with another one.
int64_t UtcMilliseconds();
void SleepMilliseconds(int milliseconds);

// IPv4 TCP sockets, blocking, with send and receive time-outs. The networking library is
// started once by StartNetworking (any thread) and cleaned up by StopNetworking at exit.
using SocketHandle = intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

void StartNetworking();
void StopNetworking();
// The first IPv4 address of the host (network byte order); nullopt when it does not resolve.
std::optional<uint32_t> ResolveIPv4(const std::string& host);
SocketHandle OpenTcpSocket();
bool SetSendTimeout(SocketHandle socket, int milliseconds);
bool SetReceiveTimeout(SocketHandle socket, int milliseconds);
// False when the connection is refused or not made within `timeoutMs`; the socket stays blocking.
bool ConnectSocket(SocketHandle socket, uint32_t address, uint16_t port, int timeoutMs);
// Bytes sent, or -1.
long SendBytes(SocketHandle socket, std::string_view bytes);
// Bytes received; 0 when the peer closed; -1 on an error or a time-out.
long ReceiveBytes(SocketHandle socket, char* buffer, size_t size);
enum class SocketWait { Ready, TimedOut, Failed };
// Waits at most `milliseconds` for the socket to have something for ReceiveBytes: bytes, the
// peer's close or an error (Ready). Lets a receive loop look at other things between slices.
SocketWait WaitReadable(SocketHandle socket, int milliseconds);
// Shuts both directions down and closes.
void CloseSocket(SocketHandle socket);

// The system's URL download into a file (the system's proxy and cache settings apply; a cached
// copy of the URL is discarded first). False on failure, on an HTTP status outside 200-299,
// when the body would exceed `maxBytes`, when the download takes longer than `deadlineMs` or
// when `cancelled` (may be empty) turns true. Both end the download even while the server keeps
// silent: `cancelled` is looked at at least once a second, from another thread too.
// A failed download leaves no file at `path`. An "https://" download keeps the system's
// certificate checks and follows no redirect to another scheme: it never falls back to plain HTTP.
bool DownloadUrlToFile(const std::string& url, const std::string& path, size_t maxBytes,
                       int deadlineMs, const std::function<bool()>& cancelled);

namespace testing {

enum class WriteFault { None, DiskFull, Crash };

// From now on, a write that would go past `bytesBeforeFault` bytes writes only that many and then
// fails (DiskFull) or ends the process at once (Crash), as a full disk or a kill would.
void InjectWriteFault(WriteFault fault, size_t bytesBeforeFault);

}  // namespace testing
}  // namespace os
