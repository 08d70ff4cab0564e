// The signal-trade dialog: the terminal that copies the signals, installing its expert adviser
// there, and whether it is in place. Closing it decides whether the copy file is written.
#pragma once

#include "mt4/adviser_files.h"
#include "mt4/terminal_dialog_context_win.h"
#include "ui/dialog.h"

// CSignalTradeDlg: dialog 17102.
class CSignalTradeDlg final : public ui::Dialog {
  public:
    // `adviserState` is the program's signal-copy state, set again when the dialog closes.
    CSignalTradeDlg(TerminalDialogContext context, mt4::SignalAdviserState& adviserState);

  protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override {}  // Enter in the folder field does not close the dialog
    void OnCancel() override;

  private:
    // The state of the folder as typed, shown; the program's state is left alone.
    void ShowStatus();
    void Setup();

    TerminalDialogContext context_;
    mt4::SignalAdviserState& adviserState_;
};
