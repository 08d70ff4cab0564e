// How a row of the MetaTrader dialogs gets its folder: the terminal search dialog or the system's
// folder browser. The dialogs take the picker as a parameter so that tests can hand in their own.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "model/settings.h"

class TerminalFolderPicker {
  public:
    virtual ~TerminalFolderPicker() = default;
    // The chosen folder entry, or nothing when the user cancelled.
    virtual std::optional<std::string> Search(HWND owner) = 0;
    virtual std::optional<std::string> Browse(HWND owner) = 0;
};

// The search dialog over the settings' found terminals (it saves the settings when it closes)
// and the shell's folder browser.
class SystemFolderPicker final : public TerminalFolderPicker {
  public:
    SystemFolderPicker(Settings& settings, std::function<bool()> saveSettings)
        : settings_(settings), saveSettings_(std::move(saveSettings)) {}

    std::optional<std::string> Search(HWND owner) override;
    std::optional<std::string> Browse(HWND owner) override;

  private:
    Settings& settings_;
    std::function<bool()> saveSettings_;
};
