#include "app/first_dlg_win.h"

#include "app/shortcut_win.h"
#include "res/resource.h"

CFirstDlg::CFirstDlg(Shortcuts shortcuts)
    : ui::Dialog(IDD_FIRST_RUN), shortcuts_(std::move(shortcuts)) {}

bool CFirstDlg::OnInitDialog() {
    SetChecked(IDC_FIRST_STARTUP, true);
    SetChecked(IDC_FIRST_DESKTOP, true);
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
