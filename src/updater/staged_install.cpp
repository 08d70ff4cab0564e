#include "updater/staged_install.h"

#include "common/os.h"
#include "updater/file_list.h"

namespace updater {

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
    : programFolder_(std::move(programFolder)), move_(std::move(move)) {}

std::optional<size_t> StagedInstall::Install(const std::vector<StagedFile>& files) const {
    std::vector<Moved> moved;
    for (size_t i = 0; i < files.size(); ++i) {
        const StagedFile& file = files[i];
        const std::string aside = AsidePath(file.target);
        const bool installed = os::PathExists(file.target);
        if (!MakeLevels(file.subfolder) || (installed && !move_(file.target, aside))) {
            PutBack(moved);
            return i;
        }
        if (!move_(file.staged, file.target)) {
            if (installed) {
                move_(aside, file.target);
            }
            PutBack(moved);
            return i;
        }
        moved.push_back({file.target, installed});
    }
    for (const Moved& file : moved) {
        if (file.wasInstalled) {
            os::RemoveFile(AsidePath(file.target));  // the running updater's own stays
        }
    }
    return std::nullopt;
}

void StagedInstall::TidyAsides(const std::vector<std::string>& targets) const {
    for (const std::string& target : targets) {
        const std::string aside = AsidePath(target);
        if (!os::PathExists(aside)) {
            continue;
        }
        if (os::PathExists(target)) {
            os::RemoveFile(aside);
        } else {
            move_(aside, target);
        }
    }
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

void StagedInstall::PutBack(const std::vector<Moved>& moved) const {
    for (auto file = moved.rbegin(); file != moved.rend(); ++file) {
        if (file->wasInstalled) {
            move_(AsidePath(file->target), file->target);
        } else {
            os::RemoveFile(file->target);
        }
    }
}

}  // namespace updater
