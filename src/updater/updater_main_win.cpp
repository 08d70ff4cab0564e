// tklupdater: brings the program folder above its own up to date from the data server, then
// starts Ticklark again.
#include <windows.h>

#include <string>
#include <utility>

#include "common/config.h"
#include "common/os.h"
#include "common/wide_win.h"
#include "updater/file_list.h"
#include "updater/updater_dlg_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
    // The updater lies in the program folder's "system".
    const std::string programFolder = updater::ParentFolder(os::ExecutableFolder());
    const std::string iniPath = programFolder + std::string(kConfigFileName);
    const Config config = LoadConfig(iniPath);
    updater::UpdateJob job{programFolder, config.serverBaseUrl,
                           updater::ModeFromArguments(Narrow(arguments))};
    CUpdaterDlg dialog(std::move(job), config.updaterSignerSha256);
    dialog.DoModal();
    return 0;
}
