/*
 * Shows the general settings in a dialog and hands the confirmed values to ApplyGeneralSettings.
 * OnInitDialog fills the controls from the state, and OnOK reads them back into a choice; until
 * then no setting changes, so Cancel leaves the settings and the outcome untouched. The two
 * start-up buttons are the exception: they act on the shortcut at once.
 */
#include "app/setting_dlg_win.h"

#include <commctrl.h>

#include <string>

#include "app/shortcut_win.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "ui/message_box.h"

namespace {

constexpr COLORREF kWarningColour = RGB(255, 0, 0);

}  // namespace

CSettingDlg::CSettingDlg(AppState& state, Shortcuts shortcuts)
    : ui::Dialog(IDD_SETTINGS), state_(state), shortcuts_(std::move(shortcuts)) {
    // The up-down window class has to be registered before a dialog that uses it is created.
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
}

bool CSettingDlg::OnInitDialog() {
    const GeneralSettingsChoice current = CurrentGeneralSettings(state_.settings);
    HWND spin = Item(IDC_ALERT_RANK_SPIN);
    // Range before position: the control limits a position to the range in force.
    SendMessageW(spin, UDM_SETRANGE32, kLowestOfferedRank, kHighestOfferedRank);
    SendMessageW(spin, UDM_SETPOS32, 0, current.alertRank);
    // After the position: the control would show a typed rank above 10 as 10, and OK would
    // then store 10.
    SetItemText(IDC_ALERT_RANK, std::to_string(current.alertRank));
    SetChecked(IDC_AUTO_TIME_ADJUST, current.autoTimeAdjust);
    SetChecked(IDC_NEWS_SOUND, current.newsSound);
    SetChecked(IDC_NEWS_BALLOON, current.newsBalloon);
    SetChecked(IDC_NOTICE_SOUND, current.noticeSound);
    SetChecked(IDC_NOTICE_BALLOON, current.noticeBalloon);
    SetChecked(IDC_PLAY_SOUND_DIRECT, current.playSoundDirect);
    return true;
}

INT_PTR CSettingDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == Item(IDC_RANK_WARNING)) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, kWarningColour);
                // Same colour as the returned brush, or the text would stand in boxes of another
                // shade. The system owns that brush, so it must not be deleted.
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        default:
            return ui::Dialog::HandleMessage(message, wParam, lParam);
    }
}

bool CSettingDlg::OnCommand(int id, int notifyCode) {
    switch (id) {
        case IDC_STARTUP_REGISTER:
            ShowShortcutNotice(Handle(), shortcuts_.RegisterStartup());
            return true;
        case IDC_STARTUP_UNREGISTER:
            ShowShortcutNotice(Handle(), shortcuts_.UnregisterStartup());
            return true;
        default:
            return ui::Dialog::OnCommand(id, notifyCode);
    }
}

void CSettingDlg::OnOK() {
    GeneralSettingsChoice choice;
    // Taken as text, not from the up-down control, so a typed 15 stays 15; text that is no number
    // gives 0.
    choice.alertRank = RankFromText(ItemText(IDC_ALERT_RANK));
    choice.autoTimeAdjust = IsChecked(IDC_AUTO_TIME_ADJUST);
    choice.newsSound = IsChecked(IDC_NEWS_SOUND);
    choice.newsBalloon = IsChecked(IDC_NEWS_BALLOON);
    choice.noticeSound = IsChecked(IDC_NOTICE_SOUND);
    choice.noticeBalloon = IsChecked(IDC_NOTICE_BALLOON);
    choice.playSoundDirect = IsChecked(IDC_PLAY_SOUND_DIRECT);
    outcome_ = ApplyGeneralSettings(state_, choice);
    // A failed write does not keep the dialog open: the choices already hold in memory, where a
    // later save can pick them up.
    if (!outcome_.settingsSaved) {
        ui::ShowMessage(Handle(), SettingsFile::kNotSavedMessage, MB_OK | MB_ICONWARNING);
    }
    EndDialog(IDOK);
}
