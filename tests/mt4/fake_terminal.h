// Terminal installation folders made for a test.
#pragma once

#include <string>

#include "common/os.h"
#include "mt4/terminal_layout.h"
#include "support/temp_folder.h"

// Makes `folder` (ending in a separator) holding the first `installFolders` of the five
// installation folders and, with `withProgram`, the terminal program.
inline void MakeFakeTerminal(const std::string& folder, int installFolders,
                             bool withProgram = true) {
    os::MakeFolder(folder);
    for (int i = 0; i < installFolders; ++i) {
        os::MakeFolder(folder + std::string(mt4::kInstallFolders[i]));
    }
    if (withProgram) {
        WriteBytes(folder + std::string(mt4::kTerminalProgram), "MZ");
    }
}
