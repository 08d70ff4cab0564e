// The first-run setup: offers to start Ticklark with Windows and to put its icon on the desktop,
// and makes the ticked shortcuts however the dialog is closed. The desktop box starts unticked
// when the user left the desktop shortcut out in the installer.
#pragma once

#include "app/shortcuts.h"
#include "ui/dialog.h"

class CFirstDlg final : public ui::Dialog {
  public:
    explicit CFirstDlg(Shortcuts shortcuts);

  protected:
    bool OnInitDialog() override;
    // The dialog has no OK button: Enter, Escape, "閉じる" and the close box all close it.
    void OnOK() override { Close(); }
    void OnCancel() override { Close(); }

  private:
    void Close();

    Shortcuts shortcuts_;
};
