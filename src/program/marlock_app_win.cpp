#include "program/marlock_app_win.h"

#include <ole2.h>

#include "app/first_dlg_win.h"
#include "app/global_state_win.h"
#include "app/license_dlg_win.h"
#include "app/shortcut_win.h"
#include "app/terms.h"
#include "common/background_tasks.h"
#include "common/os.h"
#include "common/sleeper.h"
#include "common/wide_win.h"
#include "gadget/marlock_dlg_win.h"
#include "ui/message_box.h"
#include "ui/program_folder_check.h"
#include "updater/staged_install.h"
#include "updater/update_run.h"

// The PC's clock put right by the data server's: alerts, the clock line and "today" follow it.
CorrectedClock g_clock(TheSystemClock());
AppState g_appState(ProgramFolders(os::ExecutableFolder()), g_clock);

namespace {

// An update that ended in the middle of its moves (a crash, a killed updater, a power cut) is
// undone before any file of the program folder is used; not while the updater is still at it.
void RecoverInterruptedUpdate(const std::string& programFolder) {
    if (FindWindowW(L"#32770", L"Ticklark Updater") != nullptr) {
        return;
    }
    SystemSleeper sleeper;
    const updater::StagedInstall install(
        programFolder, updater::RetryingMove(os::MoveReplacing, updater::kMoveAttempts,
                                             updater::kMovePauseMs, sleeper));
    const std::vector<std::string> unrestored = install.Recover();
    if (!unrestored.empty()) {
        ui::ShowMessage(nullptr, updater::UnrestoredMessage(unrestored), MB_OK | MB_ICONWARNING);
    }
}

}  // namespace

bool CMarlockApp::InitInstance() {
    // The gadget hosts the web browser control.
    OleInitialize(nullptr);
    if (!ui::ProgramFolderUsable()) {
        PostQuitMessage(1);
        return false;
    }
    RecoverInterruptedUpdate(g_appState.Folders().Root());

    if (!g_appState.Start(Narrow(GetCommandLineW()))) {
        return false;
    }

    Settings& settings = g_appState.settings;
    if (TermsAcceptanceNeeded(settings.termsAcceptedAt)) {
        CLicenseDlg terms;
        terms.DoModal();
        if (!terms.Agreed()) {
            return false;
        }
        settings.termsAcceptedAt = AcceptanceStamp(g_appState.TheClock().Now());
    }

    if (g_appState.firstRun) {
        CFirstDlg setup(UserShortcuts(g_appState.Folders().Root()));
        setup.DoModal();
    }

    // Owned by a hidden window, so that no shell gives the gadget a taskbar button.
    HWND hiddenOwner = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    CMarlockDlg gadget(g_appState, g_clock);
    gadget.DoModal(hiddenOwner);
    if (hiddenOwner != nullptr) {
        DestroyWindow(hiddenOwner);
    }
    return false;
}

int CMarlockApp::ExitInstance() {
    g_appState.Shutdown();
    // A worker still in a stalled transfer keeps its sockets: the system frees them with the
    // process.
    if (BackgroundTasks::LiveWorkers() == 0) {
        os::StopNetworking();
    }
    OleUninitialize();
    return ui::Application::ExitInstance();
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CMarlockApp app;
    const int exitCode = app.Run();
    if (BackgroundTasks::LiveWorkers() != 0) {
        // Everything is saved. A worker still in a stalled transfer would hold a normal exit
        // (the libraries' clean-up waits for it) and could find the static objects destroyed
        // under it: end at once instead.
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode));
    }
    return exitCode;
}
