// For tests of the terminal search under Wine: places it looks at, made for a test and removed
// afterwards (a drive letter standing for a folder, a data folder in the roaming profile's
// "MetaQuotes\Terminal"), and a wait for the scan thread to block inside a report.
#pragma once

#include <windows.h>

#include <shlobj.h>
#include <winioctl.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "common/os.h"
#include "common/wide_win.h"
#include "support/temp_folder.h"

// A drive letter for a folder, of a given drive type. Windows lets no program add a fixed drive,
// so this asks Wine's mount manager, as Wine's own configuration tool does; the request's layout
// is Wine's.
class WineDrive {
  public:
    WineDrive(const std::string& folder, UINT driveType) : letter_(FreeLetter()) {
        using UnixName = char*(CDECL*)(const wchar_t*);
        const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
        char* unixFolder = unixName != nullptr ? unixName(Widen(folder).c_str()) : nullptr;
        if (letter_ != 0 && unixFolder != nullptr) {
            mapped_ = Define(driveType, unixFolder);
        }
        HeapFree(GetProcessHeap(), 0, unixFolder);
    }
    ~WineDrive() {
        if (mapped_) {
            Define(0, nullptr);
        }
    }
    WineDrive(const WineDrive&) = delete;
    WineDrive& operator=(const WineDrive&) = delete;

    bool Mapped() const { return mapped_; }
    // "T:\" and the like.
    std::string Root() const { return std::string(1, letter_) + ":\\"; }

    // The root of a drive letter that stands for nothing.
    static std::string UnusedRoot() { return std::string(1, FreeLetter()) + ":\\"; }

  private:
    struct Request {
        ULONG size;
        ULONG type;
        ULONG fsType;
        DWORD serial;
        ULONGLONG unixDevice;
        WCHAR letter;
        USHORT mountPointOffset;  // 0 removes the drive
        USHORT deviceOffset;
        USHORT labelOffset;
    };
    static constexpr DWORD kDefineUnixDrive =
        CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

    static char FreeLetter() {
        const DWORD used = GetLogicalDrives();
        for (char letter = 'Y'; letter > 'D'; --letter) {
            if ((used & (1u << (letter - 'A'))) == 0) {
                return letter;
            }
        }
        return 0;
    }

    bool Define(UINT driveType, const char* unixFolder) const {
        Request request{};
        request.type = driveType;
        request.letter = static_cast<WCHAR>(letter_ - 'A' + 'a');
        std::string bytes(sizeof request, '\0');
        if (unixFolder != nullptr) {
            request.mountPointOffset = sizeof request;
            bytes.append(unixFolder, std::strlen(unixFolder) + 1);
        }
        request.size = static_cast<ULONG>(bytes.size());
        std::memcpy(bytes.data(), &request, sizeof request);
        const HANDLE manager =
            CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (manager == INVALID_HANDLE_VALUE) {
            return false;
        }
        DWORD returned = 0;
        const bool done =
            DeviceIoControl(manager, kDefineUnixDrive, bytes.data(),
                            static_cast<DWORD>(bytes.size()), nullptr, 0, &returned, nullptr);
        CloseHandle(manager);
        return done;
    }

    char letter_;
    bool mapped_ = false;
};

// A data folder of the test's own in "<roaming application data>\MetaQuotes\Terminal\", named
// uniquely so that the test can tell its entries from any others there. The folders above it
// that the test had to make go with the last such data folder.
class ProfileDataFolder {
  public:
    ProfileDataFolder() {
        static std::atomic<int> counter{0};
        wchar_t appData[MAX_PATH] = L"";
        SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
        std::string folder = Narrow(appData);
        for (const char* name : {"MetaQuotes", "Terminal"}) {
            folder += std::string("\\") + name;
            if (os::MakeFolder(folder)) {
                madeParents_.insert(madeParents_.begin(), folder);
            }
        }
        path_ = folder + "\\" + NamePrefix() + std::to_string(counter++);
        os::MakeFolder(path_);
    }
    ~ProfileDataFolder() {
        os::RemoveFile(Origin());
        RemoveDirectoryW(Widen(path_).c_str());
        for (const std::string& parent : madeParents_) {
            RemoveDirectoryW(Widen(parent).c_str());  // only once empty
        }
    }
    ProfileDataFolder(const ProfileDataFolder&) = delete;
    ProfileDataFolder& operator=(const ProfileDataFolder&) = delete;

    // Without a trailing '\', as the entries name it.
    const std::string& Path() const { return path_; }
    std::string Origin() const { return path_ + "\\origin.txt"; }

    // "origin.txt" as the terminal writes it: UTF-16 little-endian after a byte-order mark.
    void WriteOrigin(std::u16string_view installation) const {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : installation) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        WriteBytes(Origin(), bytes);
    }

    // What every folder of this kind is named with, followed by a number.
    static std::string NamePrefix() {
        return "tkltest-" + std::to_string(GetCurrentProcessId()) + "-";
    }

  private:
    // Innermost first.
    static inline std::vector<std::string> madeParents_;
    std::string path_;
};

// True once a message sent from another thread waits for this one (within 10 seconds).
inline bool WaitForSentMessage() {
    const int64_t deadline = os::MonotonicMilliseconds() + 10000;
    while ((HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) == 0) {
        if (os::MonotonicMilliseconds() > deadline) {
            return false;
        }
        Sleep(10);
    }
    return true;
}
