// Finding the MetaTrader 4 terminals on this computer: through the per-user data folders the
// terminals leave in the roaming profile, by walking every fixed drive on a thread of its own,
// or by the user pointing at one in the shell's folder browser.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mt4/terminal_scan.h"

namespace mt4 {

// Appends an entry ("<installation folder>|<data folder>") for every data folder of the roaming
// profile that holds an "origin.txt", in listing order; a file that cannot be read gives an empty
// installation folder. False, with nothing appended, on a system older than Windows Vista (no
// such data folders there) or when the profile's folder is unknown.
bool DiscoverTerminalsByOrigin(std::vector<std::string>& entries);

// The folder the user chose in the shell's folder browser (rooted at the desktop, file-system
// folders only), ending in '\'; nothing when the user cancelled.
std::optional<std::string> BrowseForTerminalFolder(HWND owner);

// "A:\" to "Z:\": every drive a scan may look at (it walks the fixed ones among them).
std::vector<std::string> AllDriveRoots();

// Walks the fixed drives among `driveRoots` for terminal installations on a thread of its own.
// Each installation folder found (ending in '\') is kept by the scan and announced to the window
// with app_message::kTerminalFound, whose handler takes the new ones (TakeFoundFolders).
// app_message::kScanFinished comes last, also when the scan was stopped.
class TerminalDriveScan {
  public:
    explicit TerminalDriveScan(std::vector<std::string> driveRoots);
    ~TerminalDriveScan();
    TerminalDriveScan(const TerminalDriveScan&) = delete;
    TerminalDriveScan& operator=(const TerminalDriveScan&) = delete;

    // Starts the thread, which reports to `window`. False when a scan runs already or the thread
    // could not be started.
    bool Start(HWND window);
    // From Start until CloseThread (or the end of StopAndWait).
    bool Running() const { return thread_ != nullptr; }
    // The folder being walked now; empty before the first.
    std::string CurrentFolder() const;
    // The installations found since the last call (see app_message::kTerminalFound).
    std::vector<std::string> TakeFoundFolders() { return found_.TakeNew(); }
    // For the window's app_message::kScanFinished: after that message the thread touches nothing of
    // this object any more.
    void CloseThread();
    // Tells the thread to stop and waits for it to end, meanwhile handling the messages sent to
    // this thread: the scan may be waiting inside one of them.
    void StopAndWait();

  private:
    static unsigned __stdcall Run(void* self);
    void ScanDrives();

    FoundFolders found_;
    const std::vector<std::string> driveRoots_;
    HWND window_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<bool> stop_{false};
    mutable std::mutex currentFolderLock_;
    std::string currentFolder_;
};

}  // namespace mt4
