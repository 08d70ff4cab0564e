/*
 * Puts the version check's questions and notices into message boxes and launches the updater
 * through the Windows shell. StartUpdaterAndExit joins the two halves: it starts the updater
 * first, because ending the process never returns.
 */
#include "net/update_shell_win.h"

#include <windows.h>

#include <shellapi.h>

#include "common/wide_win.h"
#include "ui/message_box.h"

bool WindowsUpdateShell::AskYesNo(std::string_view question) {
    return ui::ShowMessage(nullptr, question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void WindowsUpdateShell::Inform(std::string_view text) {
    ui::ShowMessage(nullptr, text, MB_OK | MB_ICONINFORMATION);
}

void WindowsUpdateShell::StartUpdaterAndExit(const std::string& arguments) {
    StartUpdater(folders_, arguments);
    // The settings were saved at start; nothing else must run on the way out.
    ExitProcess(0);
}

void StartUpdater(const ProgramFolders& folders, const std::string& arguments) {
    const std::wstring updater = Widen(folders.SystemFile("tklupdater.exe"));
    // Both wide strings are named so that the pointers taken from them stay valid through the
    // shell call.
    const std::wstring wideArguments = Widen(arguments);
    ShellExecuteW(nullptr, L"open", updater.c_str(),
                  wideArguments.empty() ? nullptr : wideArguments.c_str(), nullptr, SW_SHOWNORMAL);
}
