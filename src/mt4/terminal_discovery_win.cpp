#include "mt4/terminal_discovery_win.h"

#include <process.h>
#include <shlobj.h>

#include <utility>

#include "common/files.h"
#include "common/os.h"
#include "common/text.h"
#include "common/wide_win.h"
#include "mt4/terminal_folders.h"
#include "mt4/terminal_layout.h"
#include "mt4/terminal_scan.h"
#include "ui/app_messages.h"

namespace mt4 {
namespace {

constexpr std::string_view kBrowseTitle = "MT4フォルダを選択して下さい";

// The data folders in the roaming profile came with Windows Vista (major version 6).
bool HasPerUserDataFolders() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(&version) && version.dwMajorVersion > 5;
}

std::string RoamingAppDataFolder() {
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return {};
    }
    return Narrow(folder);
}

}  // namespace

bool DiscoverTerminalsByOrigin(std::vector<std::string>& entries) {
    if (!HasPerUserDataFolders()) {
        return false;
    }
    const std::string appData = RoamingAppDataFolder();
    if (appData.empty()) {
        return false;
    }
    const std::string dataFolders =
        text::WithTrailingBackslash(appData) + std::string(kDataFoldersBelowAppData);
    for (const std::string& dataFolder : os::ListSubfolders(dataFolders, false)) {
        const std::string origin = dataFolder + '\\' + std::string(kOriginFile);
        if (!os::PathExists(origin)) {
            continue;
        }
        std::string bytes;  // stays empty when the file cannot be read
        files::ReadWhole(origin, bytes, files::Mode::Binary);
        entries.push_back(OriginEntry(bytes, dataFolder));
    }
    return true;
}

std::optional<std::string> BrowseForTerminalFolder(HWND owner) {
    const std::wstring title = Widen(kBrowseTitle);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;  // no root: the desktop
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH] = L"";
    const bool isFolder = SHGetPathFromIDListW(chosen, path);
    CoTaskMemFree(chosen);
    if (!isFolder || path[0] == L'\0') {
        return std::nullopt;
    }
    return text::WithTrailingBackslash(Narrow(path));
}

std::vector<std::string> AllDriveRoots() {
    std::vector<std::string> roots;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        roots.push_back(std::string(1, letter) + ":\\");
    }
    return roots;
}

TerminalDriveScan::TerminalDriveScan(std::vector<std::string> driveRoots)
    : driveRoots_(std::move(driveRoots)) {}

TerminalDriveScan::~TerminalDriveScan() {
    // No thread may outlive the list it appends to.
    if (Running()) {
        StopAndWait();
    }
}

bool TerminalDriveScan::Start(HWND window) {
    if (Running()) {
        return false;
    }
    window_ = window;
    stop_ = false;
    {
        const std::lock_guard<std::mutex> lock(currentFolderLock_);
        currentFolder_.clear();
    }
    // The C runtime's thread start, as the walk uses the runtime's strings and files.
    thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Run, this, 0, nullptr));
    return thread_ != nullptr;
}

std::string TerminalDriveScan::CurrentFolder() const {
    const std::lock_guard<std::mutex> lock(currentFolderLock_);
    return currentFolder_;
}

void TerminalDriveScan::CloseThread() {
    if (thread_ != nullptr) {
        CloseHandle(thread_);
        thread_ = nullptr;
    }
}

void TerminalDriveScan::StopAndWait() {
    stop_ = true;
    while (Running()) {
        // Handles what the scan sent (this is where the window may close the handle); the
        // messages posted to this thread stay queued.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (!Running()) {
            break;
        }
        const DWORD woken = MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1) {
            CloseThread();  // ended (or cannot be waited for)
        }
    }
}

unsigned __stdcall TerminalDriveScan::Run(void* self) {
    static_cast<TerminalDriveScan*>(self)->ScanDrives();
    return 0;
}

void TerminalDriveScan::ScanDrives() {
    const auto entered = [this](const std::string& folder) {
        const std::lock_guard<std::mutex> lock(currentFolderLock_);
        currentFolder_ = folder;
    };
    const auto foundTerminal = [this](const std::string& folder) {
        found_.Add(folder);
        SendMessageW(window_, app_message::kTerminalFound, 0, 0);
    };
    for (const std::string& root : driveRoots_) {
        if (stop_) {
            break;
        }
        if (GetDriveTypeW(Widen(root).c_str()) == DRIVE_FIXED) {
            ScanForTerminals(root, stop_, entered, foundTerminal);
        }
    }
    // The last use of this object: once the window has handled this, it may be gone.
    SendMessageW(window_, app_message::kScanFinished, 0, 0);
}

}  // namespace mt4
