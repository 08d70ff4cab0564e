// The expert advisers and the library Ticklark ships, in a terminal: where they go, copying
// them there, and whether the files there are the very files shipped.
#pragma once

#include <string>
#include <string_view>

#include "mt4/shipped_digests.h"

namespace mt4 {

// The digest of a file opened so that nobody else has it open (a library loaded by a running
// terminal cannot be); empty when it cannot be opened so or is empty.
std::string FileDigest(const std::string& path);

// Where the auto-trade files go in the terminal of `dataFolder`; all empty for an empty folder.
struct AdviserTargets {
    std::string library;
    std::string adviser;
    std::string adviserTt;
};
AdviserTargets TargetsOf(const std::string& dataFolder);

// The outcome of checking one folder: the first test that fails, in this order.
enum class AdviserFolderState {
    LibraryMissing,
    AdviserMissing,
    AdviserTtMissing,
    LibraryDiffers,
    AdviserDiffers,
    AdviserTtDiffers,
    Correct,
};
AdviserFolderState CheckAdviserFolder(const AdviserTargets& targets, const ShippedDigests& shipped);
std::string_view StatusText(AdviserFolderState state);

// Copies the library, both expert advisers and their MQL4 sources from `programFolder` into
// the terminal of the folder entry. Copies that fail are left for the check to report.
void InstallAdvisers(std::string_view entry, const std::string& programFolder);

// The signal-copy expert adviser's state, kept by the application while it runs.
enum SignalAdviserState : int {
    kSignalAdviserOk = 1,
    kSignalAdviserMissing = -1,
    kSignalAdviserDiffers = -2,
};
std::string SignalAdviserTarget(std::string_view entry);
SignalAdviserState CheckSignalAdviser(std::string_view entry, std::string_view shippedDigest);
std::string_view SignalAdviserStatusText(SignalAdviserState state);
// Copies the signal-copy expert adviser and its MQL4 source into the terminal of the entry.
void InstallSignalAdviser(std::string_view entry, const std::string& programFolder);

}  // namespace mt4
