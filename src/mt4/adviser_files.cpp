/*
 * Copies the shipped files into a terminal and checks the ones already there. A folder entry is
 * first resolved to a data folder, whose layout gives the directories for the library and the
 * experts. For a setup, ReadSetupFiles loads and checks the files in memory, and
 * InstallIntoTerminal then writes those same bytes, once per terminal. The check functions read
 * the terminal's files back and compare them with the shipped digests, and the status functions
 * turn the result into the text to show.
 */
#include "mt4/adviser_files.h"

#include "common/files.h"
#include "common/os.h"
#include "common/sha256.h"
#include "mt4/adviser_digest.h"
#include "mt4/terminal_folders.h"
#include "mt4/terminal_layout.h"

namespace mt4 {

// The tests run from left to right and stop at the first failure: without a shipped SHA-256 the
// file is not even opened, and the SHA-256 of its bytes is computed only once the weak digest
// agrees.
bool IsShippedFile(const std::string& path, const FileDigests& shipped) {
    std::string bytes;
    return !shipped.sha256.empty() && os::ReadExclusive(path, bytes) &&
           DigestOfBytes(bytes) == shipped.weak && Sha256Hex(bytes) == shipped.sha256;
}

AdviserTargets TargetsOf(const std::string& dataFolder) {
    if (dataFolder.empty()) {
        return {};
    }
    const DataFolderLayout layout = LayoutOfTerminal(dataFolder);
    return {layout.libraries + std::string(kAdviserLibrary),
            layout.experts + std::string(kAutoTradeAdviser),
            layout.experts + std::string(kAutoTradeAdviserTt)};
}

// All three files are tested for existence before any content is compared, so a missing TT adviser
// is reported even when the library also differs.
AdviserFolderState CheckAdviserFolder(const AdviserTargets& targets,
                                      const ShippedDigests& shipped) {
    if (!os::PathExists(targets.library)) {
        return AdviserFolderState::LibraryMissing;
    }
    if (!os::PathExists(targets.adviser)) {
        return AdviserFolderState::AdviserMissing;
    }
    if (!os::PathExists(targets.adviserTt)) {
        return AdviserFolderState::AdviserTtMissing;
    }
    if (!IsShippedFile(targets.library, shipped.library)) {
        return AdviserFolderState::LibraryDiffers;
    }
    if (!IsShippedFile(targets.adviser, shipped.adviser)) {
        return AdviserFolderState::AdviserDiffers;
    }
    if (!IsShippedFile(targets.adviserTt, shipped.adviserTt)) {
        return AdviserFolderState::AdviserTtDiffers;
    }
    return AdviserFolderState::Correct;
}

// Any value without a case of its own ends at the last return and reads as normal, so a new state
// needs its case here.
std::string_view StatusText(AdviserFolderState state) {
    switch (state) {
        case AdviserFolderState::LibraryMissing:
            return "DLLファイルが存在しません。";
        case AdviserFolderState::AdviserMissing:
            return "EX4ファイルが存在しません。";
        case AdviserFolderState::AdviserTtMissing:
            return "EX4ファイル(TT)が存在しません。";
        case AdviserFolderState::LibraryDiffers:
            return "DLLファイルが正しくありません。";
        case AdviserFolderState::AdviserDiffers:
            return "EX4ファイルが正しくありません。";
        case AdviserFolderState::AdviserTtDiffers:
            return "EX4ファイル(TT)が正しくありません。";
        case AdviserFolderState::Correct:
            break;
    }
    return "状態は正常です";
}

SetupFiles ReadSetupFiles(const std::string& programFolder, AdviserSetup setup,
                          const ShippedDigests& shipped) {
    SetupFiles setupFiles;
    for (const ShippedFile& file : kShippedFiles) {
        // The table entry holds a pointer to member, which selects this file's digests within
        // `shipped`.
        const std::string_view sha256 = (shipped.*file.digests).sha256;
        if (file.setup != setup || sha256.empty()) {
            continue;
        }
        std::string bytes;
        if (!files::ReadWhole(programFolder + std::string(file.name), bytes, files::Mode::Binary) ||
            Sha256Hex(bytes) != sha256) {
            // Files read so far are dropped along with the return, so a damaged result carries no
            // partial set that could be installed.
            return {file.name, {}};
        }
        // `file` refers to the element of kShippedFiles itself, so the stored address stays good
        // after the loop.
        setupFiles.files.push_back({&file, std::move(bytes)});
    }
    return setupFiles;
}

std::string DamagedProgramFolderMessage(std::string_view damagedFile) {
    constexpr std::string_view kDamaged =
        "プログラムフォルダのファイルが破損しています。"
        "ティックラークを再インストールしてください。\n対象ファイル:";
    return std::string(kDamaged) + std::string(damagedFile);
}

void InstallIntoTerminal(std::string_view entry, const SetupFiles& setupFiles) {
    const std::string dataFolder = ResolveDataFolder(entry, true);
    if (dataFolder.empty() || !setupFiles.damaged.empty()) {
        return;
    }
    const DataFolderLayout layout = LayoutOfTerminal(dataFolder);
    for (const SetupFiles::File& file : setupFiles.files) {
        // Every place other than Libraries leads to the experts directory; a further TerminalPlace
        // would need its own branch.
        const std::string& folder =
            file.shipped->place == TerminalPlace::Libraries ? layout.libraries : layout.experts;
        files::SaveAtomically(folder + std::string(file.shipped->name), file.bytes);
    }
}

std::string SignalAdviserTarget(std::string_view entry) {
    const std::string dataFolder = ResolveDataFolder(entry, false);
    if (dataFolder.empty()) {
        return {};
    }
    return LayoutOfTerminal(dataFolder).experts + std::string(kSignalCopyAdviser);
}

// An entry that resolves to no data folder counts as missing, the same as an absent file. Only an
// existing file is compared with the digests.
SignalAdviserState CheckSignalAdviser(std::string_view entry, const FileDigests& shipped) {
    const std::string target = SignalAdviserTarget(entry);
    if (target.empty() || !os::PathExists(target)) {
        return kSignalAdviserMissing;
    }
    return IsShippedFile(target, shipped) ? kSignalAdviserOk : kSignalAdviserDiffers;
}

std::string_view SignalAdviserStatusText(SignalAdviserState state) {
    switch (state) {
        case kSignalAdviserOk:
            return "状態は正常です。";
        case kSignalAdviserDiffers:
            return "VUVO.zo4ファイル内容が正しくありません。";
        case kSignalAdviserMissing:
            break;
    }
    return "VUVO.zo4ファイルが存在しません。";
}

}  // namespace mt4
