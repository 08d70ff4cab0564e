// Every private window message of the two programs, and the kinds they carry, in one table so
// that no two share a value. Free of Windows headers: the portable core names the kinds too.
#pragma once

#include <cstdint>

namespace app_message {

// WM_USER; checked against the system's value where the Windows layer uses the table.
inline constexpr unsigned kUserBase = 0x0400;

// Posted by a playback thread when its sound is over: wParam the playback's identity.
inline constexpr unsigned kSoundDone = kUserBase + 100;
// Sent by the shell for the tray icon: lParam the mouse or balloon event.
inline constexpr unsigned kTrayCallback = kUserBase + 101;
// Posted by a background task's worker when its result is ready for the window's thread
// (the gadget's downloads and checks, the updater's install).
inline constexpr unsigned kTaskFinished = kUserBase + 102;
// The updater's worker: a new status line is waiting.
inline constexpr unsigned kUpdaterStatus = kUserBase + 103;
// Sent (not posted) by the terminal scan to its dialog: a folder found, the scan over.
inline constexpr unsigned kTerminalFound = kUserBase + 110;
inline constexpr unsigned kScanFinished = kUserBase + 111;

}  // namespace app_message

// What a tray balloon was about; a click on it acts by kind.
enum class BalloonKind : int {
    None = -1,          // no balloon shown yet
    News = 1,           // a click opens the news view
    Notices = 2,        // a click opens the notices view
    ClockOffset = 3,    // a click only brings the gadget up
    TickedRelease = 4,  // a ticked release moved or has its result; brings the gadget up
};

// The background fetches; the number also names the fetch's cache file ("iaweb<kind>.dat").
enum class DownloadKind : int32_t {
    Indicators = 1,
    News = 2,
    Notices = 3,
    AccessReport = 999,
};
