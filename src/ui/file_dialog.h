// The system's dialogs that ask for one file to open or to save. Names are code page 932;
// `filter` is the dialog's list of label and pattern pairs, each text ended by '\0' and the list
// by one more.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A file that exists; nothing when the user cancelled. Opens in `initialFolder` (none: where
// the system remembers).
std::optional<std::string> AskFileToOpen(HWND owner, std::string_view filter,
                                         std::string_view initialFolder);

// Where to save, with `suggestedName` filled in and `defaultExtension` added to a name typed
// without one; a file that exists is only chosen after the user agreed to replace it.
std::optional<std::string> AskFileToSave(HWND owner, std::string_view filter,
                                         std::string_view suggestedName,
                                         std::string_view defaultExtension);

}  // namespace ui
