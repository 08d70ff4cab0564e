/*
 * Lets the user choose the signal terminal's folder, install the adviser there and see whether it
 * is in place. Until the dialog closes, the folder lives only in its edit field, which ShowStatus
 * and Setup read afresh. OnCancel is where it goes into the settings and where the program's
 * adviser state is set again.
 */
#include "mt4/signal_trade_dlg_win.h"

#include <optional>
#include <string>

#include "model/settings_file.h"
#include "res/resource.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"

CSignalTradeDlg::CSignalTradeDlg(TerminalDialogContext context,
                                 mt4::SignalAdviserState& adviserState)
    : ui::Dialog(IDD_SIGNAL_TRADE), context_(std::move(context)), adviserState_(adviserState) {}

bool CSignalTradeDlg::OnInitDialog() {
    SetItemText(IDC_TERMINAL_FOLDER_1, context_.settings.signalTerminalFolder);
    ShowStatus();
    return true;
}

bool CSignalTradeDlg::OnCommand(int id, int notifyCode) {
    switch (id) {
        case IDC_TERMINAL_SEARCH_1:
        case IDC_TERMINAL_BROWSE_1: {
            const std::optional<std::string> picked = id == IDC_TERMINAL_SEARCH_1
                                                          ? context_.picker.Search(Handle())
                                                          : context_.picker.Browse(Handle());
            // Without a pick the typed folder stays. A pick only fills the field; the status shown
            // is still that of the earlier folder until verify or setup runs.
            if (picked) {
                SetItemText(IDC_TERMINAL_FOLDER_1, *picked);
            }
            return true;
        }
        case IDC_ADVISER_SETUP:
            Setup();
            return true;
        case IDC_ADVISER_VERIFY:
            ShowStatus();
            return true;
        default:
            return ui::Dialog::OnCommand(id, notifyCode);
    }
}

void CSignalTradeDlg::OnCancel() {
    context_.settings.signalTerminalFolder = ItemText(IDC_TERMINAL_FOLDER_1);
    if (!context_.saveSettings()) {
        ui::ShowMessage(Handle(), SettingsFile::kNotSavedMessage, MB_OK | MB_ICONWARNING);
    }
    // Runs even when saving failed: the settings in memory already hold the new folder, and the
    // state has to match it.
    adviserState_ = mt4::CheckSignalAdviser(context_.settings.signalTerminalFolder,
                                            context_.shipped.signalAdviser);
    ui::Dialog::OnCancel();
}

void CSignalTradeDlg::ShowStatus() {
    const mt4::SignalAdviserState state =
        mt4::CheckSignalAdviser(ItemText(IDC_TERMINAL_FOLDER_1), context_.shipped.signalAdviser);
    SetItemText(IDC_TERMINAL_STATUS_1, mt4::SignalAdviserStatusText(state));
}

void CSignalTradeDlg::Setup() {
    // The shipped files are read and checked before anything is copied, so a damaged one stops the
    // setup with the terminal untouched.
    const mt4::SetupFiles setupFiles = mt4::ReadSetupFiles(
        context_.programFolder, mt4::AdviserSetup::SignalCopy, context_.shipped);
    if (!setupFiles.damaged.empty()) {
        ui::ShowMessage(Handle(), mt4::DamagedProgramFolderMessage(setupFiles.damaged),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    {
        const ui::WaitCursor waiting;
        mt4::InstallIntoTerminal(ItemText(IDC_TERMINAL_FOLDER_1), setupFiles);
    }
    // Looks at the terminal again, so the status shows what is really there after the copying.
    ShowStatus();
}
