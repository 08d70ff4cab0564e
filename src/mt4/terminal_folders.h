// Where a terminal keeps its files, from the folder texts the user stores: the data folder of an
// entry, the terminal root inside it, and how a terminal folder is recognised.
#pragma once

#include <string>
#include <string_view>

#include "mt4/terminal_layout.h"

namespace mt4 {

// The data folder of a folder entry: the text between the first '|' and the next one (or the
// end) when the entry has a '|' (an entry found through "origin.txt"), otherwise the whole
// entry; with `addBackslash`, ending in '\'. Empty when that folder is not a plain absolute path
// (a relative path, a ".." step, a device name, a stream): nothing is placed through it.
std::string ResolveDataFolder(std::string_view entry, bool addBackslash);

// The folder, '\', and "MQL4\" when the folder holds an entry named "MQL4" (the newer layout).
// Empty for an empty folder.
std::string TerminalRoot(std::string folder);

// The folders of the terminal whose data folder this is, by the layout found there.
DataFolderLayout LayoutOfTerminal(const std::string& dataFolder);

// At least four of the five folders a terminal installation holds exist directly in `folder`
// (which ends with '\').
bool IsTerminalFolder(const std::string& folder);

// The entry for a data folder whose "origin.txt" held `originBytes` (UTF-16 little-endian with
// a byte-order mark): its installation folder text, '|', the data folder.
std::string OriginEntry(std::string_view originBytes, const std::string& dataFolder);

}  // namespace mt4
