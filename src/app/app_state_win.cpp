// The parts of start-up and shutdown that hold Windows resources.
#include <windows.h>

#include "app/app_state.h"
#include "common/product.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "ui/message_box.h"

namespace {
constexpr wchar_t kSingleInstanceMutex[] = L"" TKL_SINGLE_INSTANCE_MUTEX;
}

bool AppState::Start(std::string_view commandLine) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kSingleInstanceMutex);
    // Read before another API call can replace the error code. CreateMutexW gives a handle even
    // when the mutex exists, and it is stored before the early return so that Shutdown can close
    // it.
    const bool alreadyRunning = GetLastError() == ERROR_ALREADY_EXISTS;
    shell.mutex = mutex;
    if (alreadyRunning) {
        ui::ShowMessage(nullptr, "既にツールが起動しています。", MB_OK);
        PostQuitMessage(0);
        return false;
    }

    countryFlags.Build();
    shell.handCursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_POINTER));
    // Must come before LoadAll, whose closing save creates the settings file and would hide a
    // first run.
    DetectFirstRun();
    // Unowned, so that it can come before the gadget exists and stay above it after.
    static ui::MessageBoxSink saveFailures(nullptr);
    saves_.TellFailuresTo(&saveFailures);
    if (!LoadAll()) {
        ui::ShowMessage(nullptr, UnreadableSettingsText(SettingsFile::Path(folders_)),
                        MB_OK | MB_ICONWARNING);
        PostQuitMessage(0);
        return false;
    }
    // After LoadAll, which would overwrite the start time set here with the one in the file.
    ApplyCommandLine(ArgumentsAfterProgramName(commandLine));
    return true;
}

void AppState::Shutdown() {
    if (shell.handCursor != nullptr) {
        DestroyCursor(static_cast<HCURSOR>(shell.handCursor));
        shell.handCursor = nullptr;
    }
    ResetToConstructed();
    // Closed last, so that a second start is still turned away while the state is being emptied.
    if (shell.mutex != nullptr) {
        CloseHandle(shell.mutex);
        shell.mutex = nullptr;
    }
}
