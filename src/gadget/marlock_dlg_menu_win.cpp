// The gadget's popup menu and its commands.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "alerts/sound_slots.h"
#include "app/first_dlg_win.h"
#include "app/setting_dlg_win.h"
#include "app/shortcut_win.h"
#include "calendar/filter_choice.h"
#include "calendar/ical_export.h"
#include "calendar/release_filter_dlg_win.h"
#include "common/files.h"
#include "common/product.h"
#include "common/wide_win.h"
#include "gadget/about_dlg_win.h"
#include "gadget/marlock_dlg_win.h"
#include "mt4/adviser_setup_dlg_win.h"
#include "mt4/auto_trade_dlg_win.h"
#include "mt4/signal_trade_dlg_win.h"
#include "net/download_job.h"
#include "net/update_shell_win.h"
#include "res/resource.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace {

constexpr std::string_view kClearIndicatorsQuestion =
    "保持している指標データを一度削除し取得し直します。\n"
    "過去の分の指標データは失われますがよろしいですか？";
constexpr std::string_view kCalendarExported =
    "アラートを付けた今後の指標をカレンダーのファイルに書き出しました。\n"
    "カレンダーのソフトで開くと、予定とリマインダーとして取り込めます。";
constexpr std::string_view kCalendarNotExported =
    "カレンダーのファイルを書き出せませんでした。保存先に書き込めるか確認してください。";
constexpr wchar_t kManualFile[] = L"manual.pdf";
constexpr std::string_view kManualNotOpened =
    "マニュアル（manual.pdf）を開けませんでした。\n"
    "PDFを表示するソフトがインストールされているか確認してください。";

}  // namespace

// The folder and the file name are joined as they are, so Root() has to end with a separator.
void CMarlockDlg::OpenManual() {
    // Without a PDF viewer (or without the file) the shell opens nothing: say so, not nothing.
    const HINSTANCE opened =
        ShellExecuteW(nullptr, L"open", (Widen(state_.Folders().Root()) + kManualFile).c_str(),
                      nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns an HINSTANCE only in form: a value above 32 means success, anything up
    // to 32 is an error code.
    if (reinterpret_cast<INT_PTR>(opened) <= 32) {
        ui::ShowMessage(Handle(), kManualNotOpened, MB_OK | MB_ICONWARNING);
    }
}

// The tray still tells a disabled gadget of clicks, and a message box without an owner leaves it
// enabled: while a dialog of the gadget is open, its menu would open a second one (two settings
// dialogs, whose OKs undo each other) or start the updater while the gadget cannot close.
bool CMarlockDlg::BringOpenDialogToFront() const {
    HWND dialog = ui::OpenDialogOtherThan(Handle());
    if (dialog == nullptr) {
        return false;
    }
    SetForegroundWindow(dialog);
    return true;
}

void CMarlockDlg::ShowPopupMenu(POINT screen) {
    if (BringOpenDialogToFront()) {
        return;
    }
    // A menu resource loads as a menu bar, while TrackPopupMenu needs a popup, so the bar's first
    // submenu is the one shown.
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_GADGET_MENU));
    if (menu == nullptr) {
        return;
    }
    // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending WM_COMMAND;
    // the result is 0 when nothing was chosen.
    const int command = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_NONOTIFY, screen.x,
                                       screen.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);  // lets the menu close when the gadget is inactive
    DestroyMenu(menu);
    // Runs after the menu is destroyed, because a command may open a modal dialog and return only
    // when that closes. The id is a plain number and does not need the menu.
    OnMenuCommand(command);
}

// Carries out one command of the popup menu. The dialogs are modal, so their cases come back only
// after the user has closed them, and what follows a dialog can rely on its result.
void CMarlockDlg::OnMenuCommand(int command) {
    switch (command) {
        case ID_TIME_CORRECTION:
            server_.MeasureClock(true);
            break;
        case ID_SHOW_HIDE:
            ToggleVisibility();
            break;
        case ID_MUTE_30_MINUTES:
            Mute(MuteChoice::ThirtyMinutes);
            break;
        case ID_MUTE_ONE_HOUR:
            Mute(MuteChoice::OneHour);
            break;
        case ID_MUTE_UNTIL_MORNING:
            Mute(MuteChoice::UntilMorning);
            break;
        case ID_MUTE_OFF:
            Mute(MuteChoice::Off);
            break;
        case ID_EXPORT_CALENDAR:
            ExportCalendar();
            break;
        case ID_RELEASE_FILTER:
            ChooseReleaseFilter();
            break;
        case ID_FIRST_RUN_SETUP:
            ShowFirstRunSetup();
            break;
        case ID_CLEAR_INDICATORS:
            ClearAndRefetchIndicators();
            break;
        case ID_GENERAL_SETTINGS:
            ShowGeneralSettings();
            break;
        case ID_SOUND_SETTINGS:
            ShowSoundSettings();
            break;
        case ID_HELP_MANUAL:
            OpenManual();
            break;
        case ID_ABOUT: {
            CAboutDlg about;
            about.DoModal(Handle());
            break;
        }
        case ID_CHECK_UPDATE:
            server_.CheckForUpdate(true);
            break;
        case ID_FORCE_UPDATE:
            // The updater is started while the gadget still runs and can name its folders; closing
            // the gadget comes last.
            StartUpdater(state_.Folders(), "");
            CloseGadget();
            break;
        case ID_EXIT:
            CloseGadget();
            break;
        case ID_AUTO_TRADE_LIST:
            ShowAutoTradeList();
            break;
        case ID_SIGNAL_TRADE_SETTINGS:
            ShowSignalTradeSettings();
            break;
        case ID_ADVISER_SETUP:
            ShowAdviserSetup();
            break;
        default:
            break;  // 0: the menu was dismissed
    }
}

void CMarlockDlg::ClearAndRefetchIndicators() {
    // Any answer but Yes leaves the data as it is. The box has no owner, so the gadget stays
    // enabled behind it.
    if (ui::ShowMessage(nullptr, kClearIndicatorsQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    // The list is filled with pointers to records, so it is refilled straight after the reset,
    // before the download starts, and shows no rows of the old data meanwhile.
    state_.ResetIndicatorData();
    RefillIndicatorList();
    server_.StartDownload(DownloadKind::Indicators);
}

void CMarlockDlg::ShowSoundSettings() {
    // The dialog gets the gadget's own settings and sounds, and a callback through which it can
    // save the settings itself. The callback holds `this`, which is fine for a modal dialog that
    // ends within this call.
    CSoundSettingDlg dialog({state_.settings, sounds_, soundChooser_, state_.Folders().Root(),
                             [this] { return state_.SaveSettings(); }});
    dialog.DoModal(Handle());
}

void CMarlockDlg::ShowFirstRunSetup() {
    CFirstDlg setup(UserShortcuts(state_.Folders().Root()));
    setup.DoModal(Handle());
}

void CMarlockDlg::ShowGeneralSettings() {
    CSettingDlg settings(state_, UserShortcuts(state_.Folders().Root()));
    // Both conditions are needed: after a cancel, or an OK that left the rank alone, the list
    // stays as it is.
    if (settings.DoModal(Handle()) == IDOK && settings.Outcome().rankChanged) {
        RefillIndicatorList();  // the alert boxes follow the new rank
    }
}

// What the adviser setup and the signal trade dialog share: the settings, the folder picker, the
// root folder, the shipped digests and a way to save. The picker belongs to the caller and has to
// live as long as the dialog that uses it.
TerminalDialogContext CMarlockDlg::TerminalContext(TerminalFolderPicker& picker) {
    return {state_.settings, picker, state_.Folders().Root(), mt4::ShippedDigestsOfBuild(),
            [this] { return state_.SaveSettings(); }};
}

void CMarlockDlg::ShowAdviserSetup() {
    // Declared before the dialog and so destroyed after it, which keeps the picker valid for the
    // dialog's whole life.
    SystemFolderPicker picker(state_.settings, [this] { return state_.SaveSettings(); });
    CAutoBADlg dialog(TerminalContext(picker));
    dialog.DoModal(Handle());
}

void CMarlockDlg::ShowSignalTradeSettings() {
    // As in ShowAdviserSetup, the picker has to be declared ahead of the dialog.
    SystemFolderPicker picker(state_.settings, [this] { return state_.SaveSettings(); });
    CSignalTradeDlg dialog(TerminalContext(picker), state_.signalAdviserState);
    dialog.DoModal(Handle());
}

void CMarlockDlg::ShowAutoTradeList() {
    // The time is read once, when the dialog is opened. The list has its own file, so the callback
    // saves that instead of the settings, and passes the outcome of each save to Saves().
    CAutoBASetDlg dialog({state_.autoTradeList, state_.indicatorStore, state_.settings.alertRank,
                          state_.TheClock().Now(), [this] {
                              state_.Saves().Note(state_.autoTradeList.Save(
                                  state_.Folders().SettingFile(kAutoTradeFile)));
                          }});
    dialog.DoModal(Handle());
}

// Applies the choice, stores it and then updates the tray, in this order, since both later steps
// read mute_. When there is no end time, 0 is stored for it.
void CMarlockDlg::Mute(MuteChoice choice) {
    mute_.Choose(choice, state_.TheClock().Now());
    state_.extras.muteUntil = mute_.Until().value_or(0);
    state_.SaveExtras();
    ShowMuteInTray();
}

void CMarlockDlg::ShowMuteInTray() {
    // The tip is worked out for the moment of the call. A pause that runs out later does not
    // change it by itself; this has to be called again.
    tray_.SetTip(mute_.IsMuted(state_.TheClock().Now())
                     ? std::string(kProductCaption) + "（アラートのサウンド一時停止中）"
                     : std::string(kProductCaption));
}

void CMarlockDlg::ExportCalendar() {
    using namespace std::string_literals;
    // The s suffix keeps the whole filter text. As a plain C string it would end at its first \0,
    // right after the description, and lose the pattern "*.ics" and the closing double null.
    const std::optional<std::string> file =
        ui::AskFileToSave(Handle(), "iCalendar (*.ics)\0*.ics\0\0"s, "ticklark.ics", "ics");
    // No file means the user cancelled, which needs no message.
    if (!file) {
        return;
    }
    // Made only after the file is chosen, so "now" is the time of the export and not that of
    // opening the file dialog, which may have stayed open for long.
    const std::string calendar = ExportTickedReleases(
        state_.indicatorStore, state_.TheClock().Now(), ReminderLeadMinutes(state_.settings));
    if (files::SaveAtomically(*file, calendar)) {
        ui::ShowMessage(Handle(), kCalendarExported, MB_OK | MB_ICONINFORMATION);
    } else {
        ui::ShowMessage(Handle(), kCalendarNotExported, MB_OK | MB_ICONWARNING);
    }
}

void CMarlockDlg::ChooseReleaseFilter() {
    CReleaseFilterDlg dialog(
        state_.extras,
        HighestImportanceOffered(state_.indicatorStore, state_.extras.minimumImportance));
    // Only an OK saves the choice and refills the list, whose rows depend on the filter.
    if (dialog.DoModal(Handle()) == IDOK) {
        state_.SaveExtras();
        RefillIndicatorList();
    }
}

void CMarlockDlg::CloseGadget() {
    // Goes the way of the dialog's own cancel command, so that closing from the menu and closing
    // the window share one handler. SendMessageW returns only after that handler has run, so
    // callers should do nothing more with the gadget afterwards.
    SendMessageW(Handle(), WM_COMMAND, IDCANCEL, 0);
}
