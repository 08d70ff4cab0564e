#include "updater/update_run.h"

#include <cstdio>
#include <vector>

#include "common/files.h"
#include "common/os.h"
#include "updater/update_plan.h"

namespace updater {
namespace {

using Result = UpdateOutcome::Result;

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
    os::RemoveFile(path);
    return false;
}

class Run {
  public:
    Run(const UpdateJob& job, const UpdateServices& services)
        : job_(job),
          services_(services),
          staging_(job.programFolder + std::string(kStagingFolder)) {}

    ~Run() {
        for (const StagedFile& file : staged_) {
            os::RemoveFile(file.staged);
        }
    }

    UpdateOutcome Go() {
        std::vector<std::string> lines;
        if (!FetchList(lines)) {
            return FailedOn(kFileListName);
        }
        const StagedInstall install(job_.programFolder, services_.move);
        install.TidyAsides(ListedTargets(lines, job_.programFolder));
        for (const PlannedFile& file : PlanUpdate(lines, job_.mode)) {
            if (services_.stopRequested()) {
                return {Result::Stopped, ""};
            }
            services_.progress(ProgressText(file.number, file.count, file.entry.name));
            if (!Stage(file.entry)) {
                return FailedOn(file.entry.name);
            }
        }
        if (services_.stopRequested()) {
            return {Result::Stopped, ""};
        }
        if (const std::optional<size_t> failed = install.Install(staged_)) {
            return {Result::Failed, names_[*failed]};
        }
        return {Result::Completed, ""};
    }

  private:
    // A download cut short by the user's stop is no failure of the file.
    UpdateOutcome FailedOn(std::string_view name) const {
        if (services_.stopRequested()) {
            return {Result::Stopped, ""};
        }
        return {Result::Failed, std::string(name)};
    }

    bool FetchList(std::vector<std::string>& lines) {
        services_.progress(ProgressText(1, 1, kFileListName));
        // Only a list: written straight into the program folder.
        const std::string path = job_.programFolder + std::string(kFileListName);
        std::string text;
        if (!Fetch(services_, FileUrl(job_.baseUrl, kFileListName), path) ||
            !files::ReadWhole(path, text, files::Mode::Binary)) {
            return false;
        }
        lines = files::SplitLines(text);
        return true;
    }

    bool MakeStagingFolder() {
        const std::string system = ParentFolder(staging_);
        return (os::PathExists(system) || os::MakeFolder(system)) &&
               (os::PathExists(staging_) || os::MakeFolder(staging_));
    }

    // Fetched into the staging folder and checked; nothing is written anywhere else.
    bool Stage(const ListEntry& entry) {
        if (!IsSafeEntry(entry) || !MakeStagingFolder()) {
            return false;
        }
        // Numbered: two entries may share a name in different subfolders.
        const std::string staged = staging_ + std::to_string(staged_.size() + 1) + "-" + entry.name;
        os::RemoveFile(staged);  // a leftover of a run that ended abruptly
        if (!Fetch(services_, FileUrl(job_.baseUrl, entry.name), staged)) {
            return false;
        }
        staged_.push_back({staged, entry.subfolder, TargetPath(job_.programFolder, entry)});
        names_.push_back(entry.name);
        return !IsProgramOrLibrary(entry.name) || services_.isTrustedProgram(staged);
    }

    const UpdateJob& job_;
    const UpdateServices& services_;
    const std::string staging_;
    std::vector<StagedFile> staged_;
    std::vector<std::string> names_;  // of the staged files, in the same order
};

}  // namespace

std::string FailureStatus(std::string_view fileName) {
    return "ファイルダウンロードに失敗しました。対象ファイル:" + std::string(fileName);
}

UpdateOutcome RunUpdate(const UpdateJob& job, const UpdateServices& services) {
    return Run(job, services).Go();
}

std::function<bool(const std::string& url, const std::string& path)> SystemDownload(
    std::function<bool()> stopRequested) {
    return [stopRequested = std::move(stopRequested)](const std::string& url,
                                                      const std::string& path) {
        return os::DownloadUrlToFile(url, path, kMaxFileBytes, kDownloadDeadlineMs, stopRequested);
    };
}

}  // namespace updater
