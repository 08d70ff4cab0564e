#include "net/download_job.h"

#include <map>
#include <mutex>

#include "common/os.h"

namespace {

// One lock per download kind: two jobs of a kind never read each other's partial cache file or
// lose theirs to the other's delete.
std::mutex& KindLock(int kind) {
    static std::mutex guard;
    static std::map<int, std::mutex> locks;
    const std::lock_guard<std::mutex> lock(guard);
    return locks[kind];
}

}  // namespace

int DownloadDelayMs(int kind) {
    if (kind == kAccessReportDownload) {
        return 5000;
    }
    return kind > 1 ? (kind - 1) * 1000 : 0;
}

std::string DownloadCachePath(const ProgramFolders& folders, int kind) {
    return folders.SettingFile("iaweb" + std::to_string(kind) + ".dat");
}

void RunDownload(DownloadJob& job, const HttpClient& client, const ProgramFolders& folders,
                 Sleeper& sleeper) {
    const std::string cachePath = DownloadCachePath(folders, job.kind);
    sleeper.Wait(DownloadDelayMs(job.kind));
    const std::lock_guard<std::mutex> oneJobOfAKindAtATime(KindLock(job.kind));
    if (job.kind == kIndicatorDownload) {
        client.DownloadBySystem(job.url, job.result, cachePath);
        return;
    }
    client.FetchUrl(job.url, cachePath, job.result, HttpVersion::Http10, "");
    job.result = os::EucJpToCp932(job.result);
}
