// Moving checked downloads into place, all or nothing, across a crash too. Each installed file
// is first renamed aside ("<target>.old"; a running program can be renamed, not overwritten),
// then the new file moves in. Before the first move a journal names every target, whether it
// was installed and where its new copy waits; a run that fails, or ends in the middle of the
// moves (a crash, a killed process, a power cut), is rolled back from it, at once or at the next
// start of the updater or the gadget, so each target is the old or the new release as a whole.
// Asides are removed only once the journal says the run finished.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/sleeper.h"

namespace updater {

// Moves `from` over `to`, replacing it (os::MoveReplacing); tests hand in one that fails.
using MoveFunction = std::function<bool(const std::string& from, const std::string& to)>;

// A move tried up to `attempts` times, `pauseMs` apart: a file the exiting gadget still holds is
// let go within a few seconds.
MoveFunction RetryingMove(MoveFunction move, int attempts, int pauseMs, Sleeper& sleeper);

struct StagedFile {
    std::string staged;     // the checked download
    std::string subfolder;  // below the program folder; its levels are made one by one
    std::string target;
};

std::string AsidePath(const std::string& target);

// Below the program folder, in the staging folder.
inline constexpr std::string_view kJournalName = "system\\update-staging\\install.journal";

struct InstallOutcome {
    std::optional<size_t> failed;  // the file that could not be moved in; none when all were
    // Targets whose old copy could not be put back: it is still "<target>.old".
    std::vector<std::string> unrestored;
};

class StagedInstall {
  public:
    StagedInstall(std::string programFolder, MoveFunction move);

    // Moves every file in and removes the asides where it can. When a move fails, every target
    // is put back as it was (but those in `unrestored`).
    InstallOutcome Install(const std::vector<StagedFile>& files) const;

    // What an earlier run left: an unfinished install is rolled back, the asides of a finished
    // one removed. Answers the targets that could not be put back; their asides and the journal
    // stay, so the next start tries again.
    std::vector<std::string> Recover() const;

  private:
    struct Entry {
        bool wasInstalled;  // and goes aside
        std::string staged;
        std::string target;
    };

    bool MakeLevels(const std::string& subfolder) const;
    bool WriteJournal(bool done, const std::vector<Entry>& entries) const;
    std::vector<std::string> RollBack(const std::vector<Entry>& entries) const;
    void RemoveAsides(const std::vector<Entry>& entries) const;

    std::string programFolder_;
    std::string journal_;
    MoveFunction move_;
};

}  // namespace updater
