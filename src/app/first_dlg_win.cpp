#include "app/first_dlg_win.h"

#include <windows.h>

#include <string>

#include "app/shortcut_win.h"
#include "common/wide_win.h"
#include "res/resource.h"

namespace {

// What the installer (installer/ticklark.nsi) records in the program folder when the user leaves
// the desktop shortcut out: "[Components]" "Desktop=0". No record (a copied program folder, or
// the shortcut chosen) offers it.
bool InstallerLeftDesktopOut(const std::string& programFolder) {
    const std::wstring record = Widen(programFolder + "installer.ini");
    return GetPrivateProfileIntW(L"Components", L"Desktop", 1, record.c_str()) == 0;
}

}  // namespace

CFirstDlg::CFirstDlg(Shortcuts shortcuts)
    : ui::Dialog(IDD_FIRST_RUN), shortcuts_(std::move(shortcuts)) {}

bool CFirstDlg::OnInitDialog() {
    SetChecked(IDC_FIRST_STARTUP, true);
    SetChecked(IDC_FIRST_DESKTOP, !InstallerLeftDesktopOut(shortcuts_.ProgramFolder()));
    return true;
}

void CFirstDlg::Close() {
    // The messages are owned by the dialog, so it cannot be closed a second time meanwhile.
    if (IsChecked(IDC_FIRST_STARTUP)) {
        if (const auto notice = shortcuts_.AddStartupUnlessPresent()) {
            ShowShortcutNotice(Handle(), *notice);
        }
    }
    if (IsChecked(IDC_FIRST_DESKTOP)) {
        if (const auto notice = shortcuts_.AddDesktopUnlessPresent()) {
            ShowShortcutNotice(Handle(), *notice);
        }
    }
    EndDialog(IDCANCEL);
}
