// The expert-adviser dialog: up to three terminal folders, installing the auto-trade experts and
// their library into each, and whether each holds the very files shipped.
#pragma once

#include "mt4/terminal_dialog_context_win.h"
#include "ui/dialog.h"

// CAutoBADlg: dialog 185.
class CAutoBADlg final : public ui::Dialog {
  public:
    explicit CAutoBADlg(TerminalDialogContext context);

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override {}  // Enter in a folder field does not close the dialog
    void OnCancel() override;

  private:
    // The status of every row from the folder texts as typed; with the message box afterwards.
    void Verify(bool withMessage);
    void Setup();
    void Pick(size_t row, bool search);
    // The three folder texts into the settings, saved.
    void StoreFolders();

    TerminalDialogContext context_;
};
