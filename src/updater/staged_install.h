// Moving checked downloads into place, all or nothing. Each installed file is first renamed
// aside ("<target>.old"; a running program can be renamed, not overwritten), then the new file
// moves in; when a later move fails, every file already moved is put back from its aside.
#pragma once

#include <functional>
#include <optional>
#include <string>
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

class StagedInstall {
  public:
    StagedInstall(std::string programFolder, MoveFunction move);

    // Moves every file in and removes the asides where it can: nothing when all went well.
    // Otherwise every target is as it was before, and the answer is the index of the file that
    // could not be moved in.
    std::optional<size_t> Install(const std::vector<StagedFile>& files) const;

    // What an earlier run left beside these targets: an aside beside its target is removed (the
    // updater's own, which could not go while it ran); an aside without its target (a run that
    // ended during the moves) is put back.
    void TidyAsides(const std::vector<std::string>& targets) const;

  private:
    struct Moved {
        std::string target;
        bool wasInstalled;  // and is now aside
    };

    bool MakeLevels(const std::string& subfolder) const;
    void PutBack(const std::vector<Moved>& moved) const;

    std::string programFolder_;
    MoveFunction move_;
};

}  // namespace updater
