// The files Ticklark ships to a terminal and their digests, built into the program. The build
// computes the digests from the files it actually puts beside the executable and generates the
// one definition of ShippedDigestsOfBuild() (tools/adviser_digests).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "mt4/terminal_layout.h"

namespace mt4 {

// The digests of one shipped file; both empty when the package lacks the file.
struct FileDigests {
    std::string_view weak;    // DigestOfBytes; only of the files whose terminal copies are checked
    std::string_view sha256;  // lower-case hexadecimal
};

struct ShippedDigests {
    FileDigests library;              // diru.dll
    FileDigests adviser;              // DIRU.ex4
    FileDigests adviserTt;            // DIRU_TT.ex4
    FileDigests signalAdviser;        // VUVO.zo4
    FileDigests adviserSource;        // DIRU.mq4
    FileDigests adviserTtSource;      // DIRU_TT.mq4
    FileDigests signalAdviserSource;  // VUVO.mq4
};

// The two setups that copy shipped files into a terminal: the expert-adviser dialog's and the
// signal-trade dialog's.
enum class AdviserSetup { AutoTrade, SignalCopy };

// Where in a terminal a file goes (DataFolderLayout).
enum class TerminalPlace { Experts, Libraries };

struct ShippedFile {
    std::string_view name;  // in the program folder and in the terminal
    FileDigests ShippedDigests::*digests;
    AdviserSetup setup;
    TerminalPlace place;
    // The verification compares the terminal's copy, by the weak digest as well.
    bool checkedInTerminal;
};

// Every file shipped to a terminal, in the order setup reads and copies them.
inline constexpr std::array<ShippedFile, 7> kShippedFiles = {{
    {kAdviserLibrary, &ShippedDigests::library, AdviserSetup::AutoTrade, TerminalPlace::Libraries,
     true},
    {kAutoTradeAdviser, &ShippedDigests::adviser, AdviserSetup::AutoTrade, TerminalPlace::Experts,
     true},
    {kAutoTradeAdviserTt, &ShippedDigests::adviserTt, AdviserSetup::AutoTrade,
     TerminalPlace::Experts, true},
    {kAutoTradeAdviserSource, &ShippedDigests::adviserSource, AdviserSetup::AutoTrade,
     TerminalPlace::Experts, false},
    {kAutoTradeAdviserTtSource, &ShippedDigests::adviserTtSource, AdviserSetup::AutoTrade,
     TerminalPlace::Experts, false},
    {kSignalCopyAdviser, &ShippedDigests::signalAdviser, AdviserSetup::SignalCopy,
     TerminalPlace::Experts, true},
    {kSignalCopyAdviserSource, &ShippedDigests::signalAdviserSource, AdviserSetup::SignalCopy,
     TerminalPlace::Experts, false},
}};

using DigestsInTableOrder = std::array<FileDigests, kShippedFiles.size()>;

// The digests given in the order of kShippedFiles, placed in their members: the generated
// definition lists them so, one line per file.
constexpr ShippedDigests ShippedDigestsInTableOrder(const DigestsInTableOrder& digests) {
    ShippedDigests shipped;
    for (size_t i = 0; i < kShippedFiles.size(); ++i) {
        shipped.*kShippedFiles[i].digests = digests[i];
    }
    return shipped;
}

const ShippedDigests& ShippedDigestsOfBuild();

}  // namespace mt4
