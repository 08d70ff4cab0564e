// What the MetaTrader link relies on in a MetaTrader 4 terminal: its folders and the files that
// are copied into it or written for its expert advisers. Nothing comes back from the terminal.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace mt4 {

// An installation folder holds the terminal program and at least four of these folders.
inline constexpr std::string_view kTerminalProgram = "terminal.exe";
inline constexpr std::array<std::string_view, 5> kInstallFolders = {"history", "languages",
                                                                    "tester", "experts", "MQL4"};
inline constexpr int kInstallFoldersRequired = 4;

// Per-user data folders: <roaming application data>\MetaQuotes\Terminal\<one per terminal>\,
// each with a UTF-16 "origin.txt" naming its installation folder.
inline constexpr std::string_view kDataFoldersBelowAppData = "MetaQuotes\\Terminal\\";
inline constexpr std::string_view kOriginFile = "origin.txt";

// Files Ticklark ships beside its executable and copies into a terminal.
inline constexpr std::string_view kAutoTradeAdviser = "DIRU.ex4";
inline constexpr std::string_view kAutoTradeAdviserTt = "DIRU_TT.ex4";
inline constexpr std::string_view kSignalCopyAdviser = "VUVO.zo4";
inline constexpr std::string_view kAdviserLibrary = "diru.dll";
// The experts' MQL4 sources, shipped beside the compiled files for the terminal to compile.
inline constexpr std::string_view kAutoTradeAdviserSource = "DIRU.mq4";
inline constexpr std::string_view kAutoTradeAdviserTtSource = "DIRU_TT.mq4";
inline constexpr std::string_view kSignalCopyAdviserSource = "VUVO.mq4";

// Written for the signal-copy expert adviser, in the terminal's "Files" folder.
inline constexpr std::string_view kSignalCopyFile = "ZRGCOPY.csv";

// Window titles through which the auto-trade expert adviser reads the published entry.
inline constexpr std::string_view kGadgetWindowTitle = "__ZR__GADGET";
inline constexpr std::array<std::string_view, 3> kExchangeWindowTitles = {
    "__ZR__UDWND1", "__ZR__UDWND2", "__ZR__UDWND3"};

// Where a data folder keeps expert advisers, libraries and files: inside "MQL4" in the newer
// layout, otherwise "experts", "experts\libraries" and the data folder's own "Files".
struct DataFolderLayout {
    std::string experts;
    std::string libraries;
    std::string files;
};

// `dataFolder` ends with '\'; `hasMql4Folder` tells which layout the terminal uses.
inline DataFolderLayout LayoutOf(const std::string& dataFolder, bool hasMql4Folder) {
    if (hasMql4Folder) {
        const std::string mql4 = dataFolder + "MQL4\\";
        return {mql4 + "experts\\", mql4 + "libraries\\", mql4 + "Files\\"};
    }
    return {dataFolder + "experts\\", dataFolder + "experts\\libraries\\", dataFolder + "Files\\"};
}

}  // namespace mt4
