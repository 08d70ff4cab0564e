#include "mt4/adviser_files.h"

#include "common/os.h"
#include "mt4/adviser_digest.h"
#include "mt4/terminal_folders.h"
#include "mt4/terminal_layout.h"

namespace mt4 {
namespace {

// The sources the terminal compiles itself, shipped beside the compiled files.
constexpr std::string_view kAdviserSource = "DIRU.mq4";
constexpr std::string_view kAdviserTtSource = "DIRU_TT.mq4";
constexpr std::string_view kSignalAdviserSource = "VUVO.mq4";

// A file that is not shipped has no digest and never matches.
bool IsShippedFile(const std::string& path, std::string_view shippedDigest) {
    return !shippedDigest.empty() && FileDigest(path) == shippedDigest;
}

void Copy(const std::string& programFolder, std::string_view name, const std::string& folder) {
    os::CopyReplacing(programFolder + std::string(name), folder + std::string(name));
}

}  // namespace

std::string FileDigest(const std::string& path) {
    std::string bytes;
    return os::ReadExclusive(path, bytes) ? DigestOfBytes(bytes) : std::string();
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

AdviserFolderState CheckAdviserFolder(const AdviserTargets& targets, const ShippedDigests& shipped) {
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

void InstallAdvisers(std::string_view entry, const std::string& programFolder) {
    const std::string dataFolder = ResolveDataFolder(entry, true);
    const AdviserTargets targets = TargetsOf(dataFolder);
    if (targets.library.empty()) {
        return;
    }
    os::CopyReplacing(programFolder + std::string(kAdviserLibrary), targets.library);
    os::CopyReplacing(programFolder + std::string(kAutoTradeAdviser), targets.adviser);
    os::CopyReplacing(programFolder + std::string(kAutoTradeAdviserTt), targets.adviserTt);
    const std::string experts = LayoutOfTerminal(dataFolder).experts;
    Copy(programFolder, kAdviserSource, experts);
    Copy(programFolder, kAdviserTtSource, experts);
}

std::string SignalAdviserTarget(std::string_view entry) {
    const std::string dataFolder = ResolveDataFolder(entry, false);
    if (dataFolder.empty()) {
        return {};
    }
    return LayoutOfTerminal(dataFolder).experts + std::string(kSignalCopyAdviser);
}

SignalAdviserState CheckSignalAdviser(std::string_view entry, std::string_view shippedDigest) {
    const std::string target = SignalAdviserTarget(entry);
    if (target.empty() || !os::PathExists(target)) {
        return kSignalAdviserMissing;
    }
    return IsShippedFile(target, shippedDigest) ? kSignalAdviserOk : kSignalAdviserDiffers;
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

void InstallSignalAdviser(std::string_view entry, const std::string& programFolder) {
    const std::string target = SignalAdviserTarget(entry);
    if (target.empty()) {
        return;
    }
    os::CopyReplacing(programFolder + std::string(kSignalCopyAdviser), target);
    const std::string experts = target.substr(0, target.size() - kSignalCopyAdviser.size());
    Copy(programFolder, kSignalAdviserSource, experts);
}

}  // namespace mt4
