// What the MetaTrader dialogs work on, handed in by the gadget (or by a test).
#pragma once

#include <functional>
#include <string>

#include "model/settings.h"
#include "mt4/shipped_digests.h"
#include "mt4/terminal_folder_picker_win.h"

struct TerminalDialogContext {
    Settings& settings;
    TerminalFolderPicker& picker;
    std::string programFolder;  // where the shipped files lie; ends with '\'
    mt4::ShippedDigests shipped;
    // Writes the settings file; false when it could not be written.
    std::function<bool()> saveSettings;
};
