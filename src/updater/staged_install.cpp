#include "updater/staged_install.h"

#include "common/files.h"
#include "common/os.h"
#include "common/text.h"
#include "updater/file_list.h"

namespace updater {
namespace {

// The journal's first line; the entries follow, one a line: "1" or "0" (installed before),
// the staged path and the target, separated by tabs (no path holds one).
constexpr std::string_view kBegun = "begin";
constexpr std::string_view kDone = "done";

}  // namespace

MoveFunction RetryingMove(MoveFunction move, int attempts, int pauseMs, Sleeper& sleeper) {
    return [move = std::move(move), attempts, pauseMs, &sleeper](const std::string& from,
                                                                 const std::string& to) {
        for (int attempt = 1;; ++attempt) {
            if (move(from, to)) {
                return true;
            }
            if (attempt >= attempts) {
                return false;
            }
            sleeper.Wait(pauseMs);
        }
    };
}

std::string AsidePath(const std::string& target) {
    return target + ".old";
}

StagedInstall::StagedInstall(std::string programFolder, MoveFunction move)
    : programFolder_(std::move(programFolder)),
      journal_(programFolder_ + std::string(kJournalName)),
      move_(std::move(move)) {}

InstallOutcome StagedInstall::Install(const std::vector<StagedFile>& files) const {
    std::vector<Entry> entries;
    for (const StagedFile& file : files) {
        // An aside left from before would be taken for this run's at a roll-back.
        const std::string aside = AsidePath(file.target);
        if (os::PathExists(aside) && !os::RemoveFile(aside)) {
            return {entries.size(), {}};
        }
        entries.push_back({os::PathExists(file.target), file.staged, file.target});
    }
    if (!WriteJournal(false, entries)) {
        return {0, {}};
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const Entry& entry = entries[i];
        if (!MakeLevels(files[i].subfolder) ||
            (entry.wasInstalled && !move_(entry.target, AsidePath(entry.target))) ||
            !move_(entry.staged, entry.target)) {
            return {i, RollBack(entries)};
        }
    }
    if (!WriteJournal(true, entries)) {
        return {files.size() - 1, RollBack(entries)};  // a later start would roll it back
    }
    RemoveAsides(entries);
    return {};
}

std::vector<std::string> StagedInstall::Recover() const {
    std::vector<std::string> lines;
    if (!os::PathExists(journal_) || !files::ReadLines(journal_, lines) || lines.empty()) {
        return {};
    }
    std::vector<Entry> entries;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string rest = lines[i];
        Entry entry;
        std::string installed;
        if (!text::Cut(rest, installed, "\t") || !text::Cut(rest, entry.staged, "\t")) {
            return {};  // not a journal of ours: nothing to act on
        }
        entry.wasInstalled = installed == "1";
        entry.target = rest;
        entries.push_back(std::move(entry));
    }
    if (lines[0] == kDone) {
        RemoveAsides(entries);
        return {};
    }
    if (lines[0] != kBegun) {
        return {};
    }
    std::vector<std::string> unrestored = RollBack(entries);
    if (unrestored.empty()) {
        for (const Entry& entry : entries) {
            os::RemoveFile(entry.staged);  // what the ended run had fetched
        }
    }
    return unrestored;
}

bool StagedInstall::MakeLevels(const std::string& subfolder) const {
    std::string folder = programFolder_;
    for (const std::string& level : SubfolderLevels(subfolder)) {
        folder += level + "\\";
        if (!os::PathExists(folder) && !os::MakeFolder(folder)) {
            return false;
        }
    }
    return true;
}

bool StagedInstall::WriteJournal(bool done, const std::vector<Entry>& entries) const {
    std::vector<std::string> lines{std::string(done ? kDone : kBegun)};
    for (const Entry& entry : entries) {
        lines.push_back((entry.wasInstalled ? "1\t" : "0\t") + entry.staged + "\t" + entry.target);
    }
    return files::WriteLines(journal_, lines);
}

// Worked out from what lies on the disk, so it serves a failed move and a crash alike: an aside
// is this run's (older ones were removed before the journal was written) and goes back over its
// target; a new file whose staged copy has gone was moved in and is removed.
std::vector<std::string> StagedInstall::RollBack(const std::vector<Entry>& entries) const {
    std::vector<std::string> unrestored;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string aside = AsidePath(entry->target);
        if (entry->wasInstalled) {
            if (os::PathExists(aside) && !move_(aside, entry->target)) {
                unrestored.push_back(entry->target);
            }
        } else if (!os::PathExists(entry->staged) && os::PathExists(entry->target)) {
            os::RemoveFile(entry->target);
        }
    }
    if (unrestored.empty()) {
        os::RemoveFile(journal_);
    }
    return unrestored;
}

void StagedInstall::RemoveAsides(const std::vector<Entry>& entries) const {
    bool allGone = true;
    for (const Entry& entry : entries) {
        const std::string aside = AsidePath(entry.target);
        // The running updater's own aside stays until the next start.
        if (entry.wasInstalled && os::PathExists(aside) && !os::RemoveFile(aside)) {
            allGone = false;
        }
    }
    if (allGone) {
        os::RemoveFile(journal_);
    }
}

}  // namespace updater
