// The general settings: automatic time correction, the rank from which new indicators get their
// alert, the direct wave player, the news notifications, and the start-up shortcut.
#pragma once

#include "app/app_state.h"
#include "app/general_settings.h"
#include "app/shortcuts.h"
#include "ui/dialog.h"

class CSettingDlg final : public ui::Dialog {
  public:
    CSettingDlg(AppState& state, Shortcuts shortcuts);

    // What OK did; all false after Cancel.
    const GeneralSettingsOutcome& Outcome() const { return outcome_; }

  protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override;

  private:
    AppState& state_;
    Shortcuts shortcuts_;
    GeneralSettingsOutcome outcome_;
};
