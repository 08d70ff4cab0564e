// Starts Ticklark.exe from a fresh program folder of its own and finds its windows, for tests
// that drive the real program as a user would.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "support/child_process_win.h"
#include "support/temp_folder.h"

// A host path that ctest gives in the environment variable, as Wine shows it (the host's root
// is Z:); empty when the variable is not set.
std::string HostPath(const char* variable);

// A file of the built program's folder, as installed (e.g. "sound\default\1.wav").
std::string BuiltProgramFile(const std::string& relative);

// What a program folder copy holds: the built Ticklark.exe, or TicklarkStandIns.exe (as
// Ticklark.exe) with the package of files for MetaTrader whose digests it carries.
enum class Package { Built, StandIns };

// A data server address where nothing listens: no download changes what a test put in the
// program's files.
inline constexpr char kClosedServerUrl[] = "http://127.0.0.1:9/sv_ticklark/websys/";

// A fresh program folder holding a copy of the program.
class ProgramCopy {
  public:
    explicit ProgramCopy(Package package = Package::Built);

    const std::string& Folder() const { return folder_; }
    // Makes the "setting" folder and a "Ticklark.ini" naming the data server, polled every
    // `pollSeconds` when given.
    void PointAtServer(const std::string& baseUrl, int pollSeconds = 0) const;
    std::string SettingsPath() const { return folder_ + "setting\\iasetting.dat"; }

  private:
    TempFolder temp_;
    std::string folder_;
};

// One process of the program of a program folder.
class TicklarkProcess {
  public:
    explicit TicklarkProcess(const ProgramCopy& program) : folder_(program.Folder()) {}
    // `folder` ends in '\'.
    explicit TicklarkProcess(std::string folder) : folder_(std::move(folder)) {}

    bool Start(const std::wstring& arguments = L"") {
        return process_.Start(folder_ + "Ticklark.exe", arguments, folder_);
    }
    bool IsRunning() const { return process_.IsRunning(); }
    int WaitForExit(DWORD milliseconds = 20000) const { return process_.WaitForExit(milliseconds); }

  private:
    std::string folder_;
    ChildProcess process_;
};

// A visible top-level window with this class and title, waiting up to `milliseconds` for it.
HWND WaitForWindow(const wchar_t* windowClass, const wchar_t* title, DWORD milliseconds = 20000);

// Waits until the window is gone.
bool WaitForWindowGone(HWND window, DWORD milliseconds = 20000);

// The window text of a control, as UTF-16.
std::wstring ControlText(HWND control);

// Polls `condition` every 50 ms until it holds (true) or the time is over (false).
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = 10000) {
    for (DWORD waited = 0; waited <= milliseconds; waited += 50) {
        if (condition()) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

// What the window shows on the screen, as a 24-bit BMP file at `path`; false when it could not
// be written.
bool SaveWindowPicture(HWND window, const std::string& path);

// The folder for pictures and other test artifacts (TKL_ARTIFACT_DIR, created on demand).
std::string ArtifactFolder();
