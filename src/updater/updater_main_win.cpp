// tklupdater: brings the program folder above its own up to date from the data server, then
// starts Ticklark again.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "common/config.h"
#include "common/os.h"
#include "common/wide_win.h"
#include "net/version_check.h"
#include "ui/program_folder_check.h"
#include "updater/file_list.h"
#include "updater/updater_dlg_win.h"

namespace {

// The version of the installed Ticklark.exe, as the data server numbers versions (3.100 is
// 3100); the updater's own, which ships with it, when the program carries none.
int InstalledVersion(const std::string& programFolder) {
    const std::wstring program = Widen(programFolder + "Ticklark.exe");
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    std::vector<BYTE> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data()) ||
        !VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) ||
        fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return kProgramVersion;
    }
    return static_cast<int>(HIWORD(fixed->dwFileVersionMS) * 1000 + LOWORD(fixed->dwFileVersionMS));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    if (!ui::ProgramFolderUsable()) {
        return 1;
    }
    // The updater lies in the program folder's "system".
    const std::string programFolder = updater::ParentFolder(os::ExecutableFolder());
    const Config config = LoadConfig(programFolder + std::string(kConfigFileName));
    updater::UpdateJob job{programFolder, config.serverBaseUrl,
                           updater::ModeFromArguments(Narrow(arguments)),
                           InstalledVersion(programFolder)};
    CUpdaterDlg dialog(std::move(job));
    dialog.DoModal();
    return 0;
}
