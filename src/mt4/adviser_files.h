// The expert advisers and the library Ticklark ships, in a terminal: where they go, copying
// them there from a sound program folder, and whether the files there are the very files
// shipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mt4/shipped_digests.h"

namespace mt4 {

// Whether the file's bytes give both shipped digests. It is read opened so that nobody else has
// it open (a library loaded by a running terminal cannot be), and one that cannot be opened so
// differs. A file the package lacks never matches.
bool IsShippedFile(const std::string& path, const FileDigests& shipped);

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

// The files one setup copies, as the program folder holds them: each read once and checked
// against its shipped SHA-256, so that what goes into a terminal is exactly what was checked.
struct SetupFiles {
    struct File {
        const ShippedFile* shipped;
        std::string bytes;
    };
    // The first file that is shipped but missing from the program folder or not the shipped
    // file; empty when every file is sound. Nothing may be copied then.
    std::string_view damaged;
    // The files to copy; one the package lacks (a compiled expert the build did not have) is
    // not among them.
    std::vector<File> files;
};
SetupFiles ReadSetupFiles(const std::string& programFolder, AdviserSetup setup,
                          const ShippedDigests& shipped);

// The warning shown instead of a setup whose program folder is damaged.
std::string DamagedProgramFolderMessage(std::string_view damagedFile);

// Writes the files into the terminal of the folder entry, each into its place there. Does
// nothing when the program folder was damaged. Writes that fail are left for the check to report.
void InstallIntoTerminal(std::string_view entry, const SetupFiles& setupFiles);

// The signal-copy expert adviser's state, kept by the application while it runs.
enum SignalAdviserState : int {
    kSignalAdviserOk = 1,
    kSignalAdviserMissing = -1,
    kSignalAdviserDiffers = -2,
};
std::string SignalAdviserTarget(std::string_view entry);
SignalAdviserState CheckSignalAdviser(std::string_view entry, const FileDigests& shipped);
std::string_view SignalAdviserStatusText(SignalAdviserState state);

}  // namespace mt4
