/*
 * Runs a dialog of three terminal folder rows. The folder fields are the working state: verifying
 * and installing read their current text, typed or picked, without going through the settings. The
 * settings receive the texts only in StoreFolders, after a pick and when the dialog is cancelled.
 * An installation is followed by a verification, which refreshes the status of every row.
 */
#include "mt4/adviser_setup_dlg_win.h"

#include <array>
#include <optional>
#include <string>

#include "model/settings_file.h"
#include "mt4/adviser_files.h"
#include "mt4/terminal_folders.h"
#include "res/resource.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"

namespace {

// The control ids of one row. A row's index in kRows is also the index of its folder in the
// settings.
struct FolderRow {
    int folder;
    int search;
    int browse;
    int status;
};

constexpr std::array<FolderRow, 3> kRows = {{
    {IDC_TERMINAL_FOLDER_1, IDC_TERMINAL_SEARCH_1, IDC_TERMINAL_BROWSE_1, IDC_TERMINAL_STATUS_1},
    {IDC_TERMINAL_FOLDER_2, IDC_TERMINAL_SEARCH_2, IDC_TERMINAL_BROWSE_2, IDC_TERMINAL_STATUS_2},
    {IDC_TERMINAL_FOLDER_3, IDC_TERMINAL_SEARCH_3, IDC_TERMINAL_BROWSE_3, IDC_TERMINAL_STATUS_3},
}};
// The loops over kRows use the row number to index terminalFolder, so the two counts must stay
// equal.
static_assert(kRows.size() == static_cast<size_t>(kTerminalFolderCount));

constexpr std::string_view kVerifiedMessage =
    "状態検証が完了しました。\n各インストール先の下部に状態が表示されます。\n";
constexpr std::string_view kInstalledMessage =
    "ファイルの導入が完了しました。\nこの後必ずMT4にて、該当EAを有効にして下さい。\n";

}  // namespace

CAutoBADlg::CAutoBADlg(TerminalDialogContext context)
    : ui::Dialog(IDD_AUTO_BA), context_(std::move(context)) {}

bool CAutoBADlg::OnInitDialog() {
    for (size_t row = 0; row < kRows.size(); ++row) {
        SetItemText(kRows[row].folder, context_.settings.terminalFolder[row]);
    }
    // Fills the status texts for the stored folders at once, without the message box.
    Verify(false);
    return true;
}

bool CAutoBADlg::OnCommand(int id, int notifyCode) {
    for (size_t row = 0; row < kRows.size(); ++row) {
        if (id == kRows[row].search || id == kRows[row].browse) {
            // Only the row's two buttons get here, so when the id is not the search button it is
            // the browse button.
            Pick(row, id == kRows[row].search);
            return true;
        }
    }
    switch (id) {
        case IDC_ADVISER_SETUP:
            Setup();
            return true;
        case IDC_ADVISER_VERIFY:
            Verify(true);
            return true;
        default:
            return ui::Dialog::OnCommand(id, notifyCode);
    }
}

// The folders are stored first, while the fields can still be read; text typed without a pick
// reaches the settings here.
void CAutoBADlg::OnCancel() {
    StoreFolders();
    ui::Dialog::OnCancel();
}

void CAutoBADlg::Verify(bool withMessage) {
    for (const FolderRow& row : kRows) {
        const std::string dataFolder = mt4::ResolveDataFolder(ItemText(row.folder), true);
        const mt4::AdviserFolderState state =
            mt4::CheckAdviserFolder(mt4::TargetsOf(dataFolder), context_.shipped);
        SetItemText(row.status, mt4::StatusText(state));
    }
    if (withMessage) {
        ui::ShowMessage(Handle(), kVerifiedMessage, MB_OK | MB_ICONINFORMATION);
    }
}

// The program folder is read once for all three rows, and a damaged file ends the setup before any
// terminal is written to.
void CAutoBADlg::Setup() {
    const mt4::SetupFiles setupFiles =
        mt4::ReadSetupFiles(context_.programFolder, mt4::AdviserSetup::AutoTrade, context_.shipped);
    if (!setupFiles.damaged.empty()) {
        ui::ShowMessage(Handle(), mt4::DamagedProgramFolderMessage(setupFiles.damaged),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    {
        // The inner block ends the wait cursor's life before the message boxes below appear.
        const ui::WaitCursor waiting;
        for (const FolderRow& row : kRows) {
            mt4::InstallIntoTerminal(ItemText(row.folder), setupFiles);
        }
    }
    // Reads the installed files back, so a copy that failed shows up in its row's status.
    Verify(true);
    ui::ShowMessage(Handle(), kInstalledMessage, MB_OK | MB_ICONINFORMATION);
}

void CAutoBADlg::Pick(size_t row, bool search) {
    const std::optional<std::string> picked =
        search ? context_.picker.Search(Handle()) : context_.picker.Browse(Handle());
    // No choice was made: the field and the settings stay as they are.
    if (!picked) {
        return;
    }
    SetItemText(kRows[row].folder, *picked);
    // Stores all three rows, so text typed into the other fields is saved as well.
    StoreFolders();
}

void CAutoBADlg::StoreFolders() {
    for (size_t row = 0; row < kRows.size(); ++row) {
        context_.settings.terminalFolder[row] = ItemText(kRows[row].folder);
    }
    // The settings in memory are already changed at this point, so a failed save loses nothing
    // while the program runs.
    if (!context_.saveSettings()) {
        ui::ShowMessage(Handle(), SettingsFile::kNotSavedMessage, MB_OK | MB_ICONWARNING);
    }
}
