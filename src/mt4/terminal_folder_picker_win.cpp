/*
 * Runs a fresh search dialog for each search, reading its choice once DoModal returns, and
 * forwards browsing to the shell's folder browser.
 */
#include "mt4/terminal_folder_picker_win.h"

#include "mt4/hist_search_dlg_win.h"
#include "mt4/terminal_discovery_win.h"

std::optional<std::string> SystemFolderPicker::Search(HWND owner) {
    CHistSearchDlg dialog(settings_, saveSettings_);
    dialog.DoModal(owner);
    return dialog.Chosen();
}

std::optional<std::string> SystemFolderPicker::Browse(HWND owner) {
    return mt4::BrowseForTerminalFolder(owner);
}
