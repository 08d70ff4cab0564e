/*
 * Fills a list box with terminal folders and hands back the one the user picks. SearchAgain first
 * asks DiscoverTerminalsByOrigin and starts the drive scan only if that yields nothing. The
 * running scan reports through window messages: kTerminalFound leads to ListNewTerminals, which
 * moves the found folders into the settings and then the list, and kScanFinished leads to
 * OnScanFinished. A timer shows the folder being walked meanwhile. OnDestroy stops a scan still
 * under way before it saves the settings, so the saved folders no longer change.
 */
#include "mt4/hist_search_dlg_win.h"

#include <string_view>
#include <utility>

#include "common/wide_win.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "ui/app_messages.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"

namespace {

constexpr UINT_PTR kProgressTimer = 1234;
constexpr UINT kProgressPeriodMs = 1000;

// While the drives are walked; the folder being walked follows.
constexpr std::string_view kScanningText =
    "メタトレーダーのフォルダを選択して下さい。\nリアルタイムで対象フォルダ一覧を検索中です。\n"
    "現在検索中のフォルダ:\n";
constexpr std::string_view kIdleText =
    "メタトレーダーのフォルダを選択して下さい。\n下の再検索ボタンを押すとPC内の対象フォルダ一覧を"
    "検索します。\n<<検索には非常に時間がかかります。>>\n";
constexpr std::string_view kNothingChosenMessage = "対象フォルダを選択して下さい。";

}  // namespace

CHistSearchDlg::CHistSearchDlg(Settings& settings, std::function<bool()> saveSettings,
                               std::vector<std::string> driveRoots)
    : ui::Dialog(IDD_HIST_SEARCH),
      settings_(settings),
      saveSettings_(std::move(saveSettings)),
      scan_(std::move(driveRoots)) {}

bool CHistSearchDlg::OnInitDialog() {
    for (const std::string& folder : settings_.foundTerminals) {
        if (!folder.empty()) {
            AddToList(folder);
        }
    }
    return true;
}

INT_PTR CHistSearchDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kProgressTimer) {
                return FALSE;
            }
            SetItemText(IDC_SEARCH_TEXT, std::string(kScanningText) + scan_.CurrentFolder());
            return TRUE;
        case app_message::kTerminalFound:
            ListNewTerminals();
            return TRUE;
        case app_message::kScanFinished:
            OnScanFinished();
            return TRUE;
        default:
            return ui::Dialog::HandleMessage(message, wParam, lParam);
    }
}

bool CHistSearchDlg::OnCommand(int id, int notifyCode) {
    switch (id) {
        case IDC_SEARCH_AGAIN:
            SearchAgain();
            return true;
        case IDC_SEARCH_LIST:
            if (notifyCode == LBN_DBLCLK) {
                OnOK();
            }
            return true;
        default:
            return ui::Dialog::OnCommand(id, notifyCode);
    }
}

void CHistSearchDlg::SearchAgain() {
    if (scan_.Running()) {
        return;  // a click sent while the button is disabled: the list belongs to the scan
    }
    // The button stays disabled while the scan runs, and OnScanFinished enables it again.
    EnableWindow(Item(IDC_SEARCH_AGAIN), FALSE);
    // The settings and the list box are emptied together, because ListNewTerminals goes through
    // all the kept folders and would bring old ones back.
    settings_.foundTerminals.clear();
    SendMessageW(Item(IDC_SEARCH_LIST), LB_RESETCONTENT, 0, 0);
    std::vector<std::string> entries;
    if (mt4::DiscoverTerminalsByOrigin(entries) && !entries.empty()) {
        // The data folders name this user's terminals: no walk, now or later in this dialog, and
        // nothing for the settings to keep.
        for (const std::string& entry : entries) {
            AddToList(entry);
        }
        return;
    }
    if (!scan_.Start(Handle())) {
        // A scan that could not start ends the same way as a finished one, which restores the idle
        // text and the button.
        OnScanFinished();
        return;
    }
    SetItemText(IDC_SEARCH_TEXT, kScanningText);
    SetTimer(Handle(), kProgressTimer, kProgressPeriodMs, nullptr);
}

void CHistSearchDlg::ListNewTerminals() {
    for (std::string& folder : scan_.TakeFoundFolders()) {
        settings_.foundTerminals.push_back(std::move(folder));
    }
    HWND list = Item(IDC_SEARCH_LIST);
    for (const std::string& folder : settings_.foundTerminals) {
        // A folder is new unless an item begins with it (the list's own search: from the top,
        // case-insensitive).
        if (!folder.empty() &&
            SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(Widen(folder).c_str())) == LB_ERR) {
            AddToList(folder);
        }
    }
}

void CHistSearchDlg::OnScanFinished() {
    // The timer goes first, so that no further tick is raised to put the scanning text back over
    // the idle text. When the scan never started there is no timer, and the call does nothing.
    KillTimer(Handle(), kProgressTimer);
    scan_.CloseThread();
    SetItemText(IDC_SEARCH_TEXT, kIdleText);
    EnableWindow(Item(IDC_SEARCH_AGAIN), TRUE);
}

void CHistSearchDlg::AddToList(const std::string& entry) const {
    HWND list = Item(IDC_SEARCH_LIST);
    const std::wstring text = Widen(entry);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // An entry from "origin.txt" holds two long paths: the list scrolls sideways to show them.
    HDC dc = GetDC(list);
    // A fresh DC carries the system font, so the list's own font is selected for measuring and the
    // old one put back before the release.
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
    constexpr int kTextMargin = 8;
    const int extent = size.cx + kTextMargin;
    // A list box does not work out its scroll width from its items. The extent only grows here, to
    // fit the widest entry: a text 600 pixels wide asks for 608.
    if (extent > static_cast<int>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0))) {
        SendMessageW(list, LB_SETHORIZONTALEXTENT, extent, 0);
    }
}

void CHistSearchDlg::OnOK() {
    HWND list = Item(IDC_SEARCH_LIST);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR) {
        ui::ShowMessage(Handle(), kNothingChosenMessage, MB_OK | MB_ICONWARNING);
        return;
    }
    // LB_GETTEXT also writes a terminator, which LB_GETTEXTLEN does not count: an entry of 10
    // characters needs 11, and the resize to the returned 10 drops the terminator again.
    std::wstring text(SendMessageW(list, LB_GETTEXTLEN, selected, 0) + 1, L'\0');
    text.resize(SendMessageW(list, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text.data())));
    chosen_ = Narrow(text);
    EndDialog(IDOK);
}

void CHistSearchDlg::OnDestroy() {
    // However the dialog closes: the scan writes to the settings and reports to this window, so
    // it ends first.
    KillTimer(Handle(), kProgressTimer);
    if (scan_.Running()) {
        const ui::WaitCursor waiting;
        scan_.StopAndWait();
    }
    // This runs after a cancel too, since the folders found are worth keeping without a choice.
    // The warning belongs to the owner window because this dialog is already being destroyed.
    if (!saveSettings_()) {
        ui::ShowMessage(GetWindow(Handle(), GW_OWNER), SettingsFile::kNotSavedMessage,
                        MB_OK | MB_ICONWARNING);
    }
}
