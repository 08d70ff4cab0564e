/*
 * Carries one update from the signed manifest to the installed files. A run first undoes what an
 * interrupted one left, then fetches the manifest and checks its signature, form and version, and
 * only then fetches the file list. The plan made from that list is judged as a whole before any
 * planned file is fetched. Each file is then downloaded into the staging folder and checked there,
 * and the install step starts only when all have passed. Downloads, signature checks, progress,
 * stop requests and moves go through the services handed in.
 */
#include "updater/update_run.h"

#include <cstdio>
#include <set>
#include <vector>

#include "common/files.h"
#include "common/os.h"
#include "common/sha256.h"
#include "updater/update_manifest.h"
#include "updater/update_plan.h"

namespace updater {
namespace {

using Result = UpdateOutcome::Result;

// Reading one byte is enough to tell an empty file; one that cannot be opened counts as empty.
bool HasBody(const std::string& path) {
    std::FILE* file = os::OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool body = std::fgetc(file) != EOF;
    std::fclose(file);
    return body;
}

// Fetched whole and not empty: an empty body is never a file of the program.
bool Fetch(const UpdateServices& services, const std::string& url, const std::string& path) {
    if (services.download(url, path) && HasBody(path)) {
        return true;
    }
    // Removes whatever a failed download left, so a caller finds either a complete file or none.
    os::RemoveFile(path);
    return false;
}

bool MatchesManifest(const std::string& path, const ManifestFile& expected) {
    std::string bytes;
    // The size is compared first, so a file of the wrong length is refused without being hashed.
    return files::ReadWhole(path, bytes, files::Mode::Binary) && bytes.size() == expected.size &&
           Sha256Hex(bytes) == expected.sha256;
}

// Serves a single call of Go: the manifest and the staged files gather in its fields and are not
// reset.
class Run {
  public:
    Run(const UpdateJob& job, const UpdateServices& services)
        : job_(job),
          services_(services),
          staging_(job.programFolder + std::string(kStagingFolder)),
          install_(job.programFolder, services.move) {}

    ~Run() {
        // Runs on every way out of Go. Copies that were installed have already been moved away, so
        // this clears those of a stopped or failed run. The install journal is left alone, because
        // a later Recover may still need it.
        for (const StagedFile& file : staged_) {
            os::RemoveFile(file.staged);
        }
        os::RemoveFile(staging_ + std::string(kManifestName));
        os::RemoveFile(staging_ + std::string(kManifestSignatureName));
    }

    UpdateOutcome Go() {
        // A run that ended in the middle of its moves is undone before anything else.
        if (std::vector<std::string> unrestored = install_.Recover(); !unrestored.empty()) {
            // Going on could lose the old copies: Install deletes an existing aside of each target
            // it is given, and here that aside is what the old file survives as.
            return {Result::Failed, UpdateFailure::NotReplaced, unrestored.front(), unrestored};
        }
        if (!MakeStagingFolder()) {
            // Without the folder the manifest has nowhere to go, so this is reported as its
            // download failing.
            return FailedOn(UpdateFailure::Download, kManifestName);
        }
        if (std::optional<UpdateOutcome> failed = FetchManifest()) {
            return *failed;
        }
        std::vector<std::string> lines;
        if (!FetchList(lines)) {
            return FailedOn(UpdateFailure::Download, kFileListName);
        }
        const std::vector<PlannedFile> plan = PlanUpdate(lines, job_.mode);
        if (std::optional<UpdateOutcome> refused = Refused(plan)) {
            return *refused;
        }
        for (const PlannedFile& file : plan) {
            if (services_.stopRequested()) {
                return {Result::Stopped};
            }
            services_.progress(ProgressText(file.number, file.count, file.entry.name));
            if (const std::optional<UpdateFailure> failure = Stage(file.entry)) {
                return FailedOn(*failure, file.entry.name);
            }
        }
        // The last point at which a stop is heeded: once Install begins, the moves run to their
        // end or are rolled back. It also catches a stop made while the last file was being
        // checked.
        if (services_.stopRequested()) {
            return {Result::Stopped};
        }
        const InstallOutcome installed = install_.Install(staged_);
        if (installed.failed) {
            return {Result::Failed, UpdateFailure::NotReplaced, names_[*installed.failed],
                    installed.unrestored};
        }
        return {Result::Completed};
    }

  private:
    // A download cut short by the user's stop is no failure of the file.
    UpdateOutcome FailedOn(UpdateFailure failure, std::string_view name) const {
        if (services_.stopRequested()) {
            return {Result::Stopped};
        }
        return {Result::Failed, failure, std::string(name)};
    }

    bool MakeStagingFolder() const {
        // Made one level at a time, the parent before the staging folder itself.
        const std::string system = ParentFolder(staging_);
        return (os::PathExists(system) || os::MakeFolder(system)) &&
               (os::PathExists(staging_) || os::MakeFolder(staging_));
    }

    // The manifest and its signature, into the staging folder; the signature is checked before a
    // byte of the manifest is read.
    std::optional<UpdateOutcome> FetchManifest() {
        services_.progress(ProgressText(1, 1, kManifestName));
        const std::string manifest = staging_ + std::string(kManifestName);
        const std::string signature = staging_ + std::string(kManifestSignatureName);
        for (const std::string_view name : {kManifestName, kManifestSignatureName}) {
            if (!Fetch(services_, FileUrl(job_.baseUrl, name), staging_ + std::string(name))) {
                return FailedOn(UpdateFailure::Download, name);
            }
        }
        if (!services_.isSignedManifest(manifest, signature)) {
            return FailedOn(UpdateFailure::NotSigned, kManifestName);
        }
        std::string text;
        std::optional<UpdateManifest> parsed;
        if (files::ReadWhole(manifest, text, files::Mode::Binary)) {
            parsed = ParseManifest(text);
        }
        // A manifest that is signed but unreadable or out of form is refused with the same cause
        // as a bad signature.
        if (!parsed) {
            return FailedOn(UpdateFailure::NotSigned, kManifestName);
        }
        // An equal version passes, so the installed release can be fetched again: with 3100
        // installed, 3099 is refused and 3100 accepted.
        if (parsed->version < job_.installedVersion) {
            return FailedOn(UpdateFailure::OlderRelease, kManifestName);
        }
        // Set only after every check has passed; Refused and Stage rely on it.
        manifest_ = std::move(*parsed);
        return std::nullopt;
    }

    // An empty list is a release with nothing to install, not a failure.
    bool FetchList(std::vector<std::string>& lines) {
        services_.progress(ProgressText(1, 1, kFileListName));
        // Only a list: written straight into the program folder.
        const std::string path = job_.programFolder + std::string(kFileListName);
        std::string text;
        // Calls the download directly and not through Fetch, which would turn an empty list into a
        // failure.
        if (!services_.download(FileUrl(job_.baseUrl, kFileListName), path) ||
            !files::ReadWhole(path, text, files::Mode::Binary)) {
            os::RemoveFile(path);
            return false;
        }
        lines = files::SplitLines(text);
        return true;
    }

    // Every wanted entry is judged before any file is fetched: an entry the manifest does not
    // vouch for fails the whole run, so nothing of a tampered list is ever downloaded.
    std::optional<UpdateOutcome> Refused(const std::vector<PlannedFile>& plan) const {
        std::set<std::string> targets;
        for (const PlannedFile& file : plan) {
            const ListEntry& entry = file.entry;
            std::optional<UpdateFailure> failure;
            const std::string key = TargetKey(entry);
            // The first test that fails names the cause, so the order decides what the user reads.
            // An unsafe name or subfolder is reported as a failed download.
            if (!IsSafeEntry(entry)) {
                failure = UpdateFailure::Download;
            } else if (IsProtectedTarget(key)) {
                failure = UpdateFailure::ProtectedFile;
            } else if (!targets.insert(key).second) {
                // Installing one target twice would destroy its old copy: the second pass would
                // move the first new file over the aside, leaving nothing to roll back to.
                failure = UpdateFailure::NamedTwice;
            } else if (manifest_.Find(key) == nullptr) {
                failure = UpdateFailure::NotInManifest;
            }
            if (failure) {
                return FailedOn(*failure, entry.name);
            }
        }
        return std::nullopt;
    }

    // Fetched into the staging folder and checked; nothing is written anywhere else.
    std::optional<UpdateFailure> Stage(const ListEntry& entry) {
        // Numbered: two entries may share a name in different subfolders.
        const std::string staged = staging_ + std::to_string(staged_.size() + 1) + "-" + entry.name;
        os::RemoveFile(staged);  // a leftover of a run that ended abruptly
        if (!Fetch(services_, FileUrl(job_.baseUrl, entry.name), staged)) {
            return UpdateFailure::Download;
        }
        // Recorded before the checks below, so that the destructor also removes a copy they
        // refuse. A failed fetch needs no record, as Fetch has removed its file.
        staged_.push_back({staged, entry.subfolder, TargetPath(job_.programFolder, entry)});
        names_.push_back(entry.name);
        // Find cannot answer null here: Refused has already looked up the same key for every
        // planned entry.
        if (!MatchesManifest(staged, *manifest_.Find(TargetKey(entry)))) {
            return UpdateFailure::Altered;
        }
        // Programs and libraries need their own signature on top of matching the manifest. The
        // staged copy is what gets checked, before it reaches its target.
        if (IsProgramOrLibrary(entry.name) && !services_.isTrustedProgram(staged)) {
            return UpdateFailure::NotSigned;
        }
        return std::nullopt;
    }

    // Held by reference, so both must outlive the object.
    const UpdateJob& job_;
    const UpdateServices& services_;
    const std::string staging_;
    const StagedInstall install_;
    UpdateManifest manifest_;
    std::vector<StagedFile> staged_;
    std::vector<std::string> names_;  // of the staged files, in the same order
};

}  // namespace

// The temporary Run is destroyed before this returns, so its staged files are cleared by the time
// the caller has the outcome.
UpdateOutcome RunUpdate(const UpdateJob& job, const UpdateServices& services) {
    return Run(job, services).Go();
}

std::string FailureStatus(UpdateFailure failure, std::string_view fileName) {
    // The text for a failed download is also the starting value, so a cause without a case of its
    // own would show it.
    const char* cause = "ファイルダウンロードに失敗しました。";
    switch (failure) {
        case UpdateFailure::Download:
            break;
        case UpdateFailure::NotSigned:
            cause = "発行元の署名を確認できません。";
            break;
        case UpdateFailure::NotInManifest:
            cause = "署名された更新一覧にないファイルです。";
            break;
        case UpdateFailure::Altered:
            cause = "署名された更新一覧と内容が違います。";
            break;
        case UpdateFailure::OlderRelease:
            cause = "導入済みより古い版の更新です。";
            break;
        case UpdateFailure::ProtectedFile:
            cause = "設定ファイルは更新できません。";
            break;
        case UpdateFailure::NamedTwice:
            cause = "同じファイルが二度指定されています。";
            break;
        case UpdateFailure::NotReplaced:
            cause = "ファイルを置き換えられませんでした。";
            break;
    }
    return cause + std::string("対象ファイル:") + std::string(fileName);
}

std::string UnrestoredMessage(const std::vector<std::string>& targets) {
    // No targets give an empty string, without the heading or the advice.
    if (targets.empty()) {
        return {};
    }
    std::string message = "アップデートを元に戻せなかったファイルがあります。\n";
    for (const std::string& target : targets) {
        message += target + "\n";
    }
    return message +
           "同じフォルダの「.old」の付いたファイルを、元の名前に戻してください。\n";
}

std::function<bool(const std::string& url, const std::string& path)> SystemDownload(
    std::function<bool()> stopRequested) {
    return [stopRequested = std::move(stopRequested)](const std::string& url,
                                                      const std::string& path) {
        // The stop check is handed to the download itself, since Go looks for a stop only between
        // files. A transfer that ends this way counts as failed, and FailedOn then reports it as
        // stopped.
        return os::DownloadUrlToFile(url, path, kMaxFileBytes, kDownloadDeadlineMs, stopRequested);
    };
}

}  // namespace updater
