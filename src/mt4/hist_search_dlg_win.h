// The terminal search dialog: lists the terminal folders found so far and, on "再検索", looks
// for them again: through the data folders of the roaming profile, or when those name none, by
// walking every fixed drive while the list fills. The folders the walk finds are kept in the
// settings, which are saved when the dialog closes.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/settings.h"
#include "mt4/terminal_discovery_win.h"
#include "ui/dialog.h"

// CHistSearchDlg: dialog 17100, "MT4検索".
class CHistSearchDlg final : public ui::Dialog {
  public:
    // `driveRoots` are the drives the walk looks at (the fixed ones among them).
    CHistSearchDlg(Settings& settings, std::function<bool()> saveSettings,
                   std::vector<std::string> driveRoots = mt4::AllDriveRoots());

    // The entry chosen by OK or a double click, as the list showed it; nothing after a cancel.
    const std::optional<std::string>& Chosen() const { return chosen_; }

  protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void OnOK() override;
    void OnDestroy() override;

  private:
    void SearchAgain();
    void ListNewTerminals();
    void OnScanFinished();
    void AddToList(const std::string& entry) const;

    Settings& settings_;
    std::function<bool()> saveSettings_;
    mt4::TerminalDriveScan scan_;
    std::optional<std::string> chosen_;
};
