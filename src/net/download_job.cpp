/*
 * Carries one background fetch from wait to converted text, with the wait taken before the lock so
 * that a sleeping worker holds up no other fetch through the same file.
 */
#include "net/download_job.h"

#include <map>

#include "common/os.h"

int DownloadDelayMs(DownloadKind kind) {
    if (kind == DownloadKind::AccessReport) {
        return 5000;
    }
    // The enum's numeric value sets the wait: value 1 gives 0 ms, value 3 gives (3 - 1) * 1000 =
    // 2000 ms. Renumbering the kinds shifts these delays and the cache file names alike.
    return (static_cast<int>(kind) - 1) * 1000;
}

std::string DownloadCachePath(const ProgramFolders& folders, int number) {
    return folders.SettingFile("iaweb" + std::to_string(number) + ".dat");
}

std::string DownloadCachePath(const ProgramFolders& folders, DownloadKind kind) {
    return DownloadCachePath(folders, static_cast<int>(kind));
}

std::unique_lock<std::mutex> LockCacheFile(const std::string& cachePath) {
    // Never freed: a worker may still hold a lock while the program ends.
    static auto* guard = new std::mutex;
    static auto* locks = new std::map<std::string, std::mutex>;
    std::mutex* fileLock = nullptr;
    {
        const std::lock_guard<std::mutex> lock(*guard);
        // Map nodes stay put when others are inserted, so the pointer outlives the guard; blocking
        // on the file's mutex under the guard would stall fetches through other files.
        fileLock = &(*locks)[cachePath];
    }
    return std::unique_lock<std::mutex>(*fileLock);
}

std::string RunDownload(DownloadKind kind, const std::string& url, const HttpClient& client,
                        const ProgramFolders& folders, Sleeper& sleeper) {
    const std::string cachePath = DownloadCachePath(folders, kind);
    sleeper.Wait(DownloadDelayMs(kind));
    const auto cacheLock = LockCacheFile(cachePath);
    std::string result;
    const bool fetched = kind == DownloadKind::Indicators
                             ? client.DownloadBySystem(url, result, cachePath)
                             : client.FetchUrl(url, cachePath, result, HttpVersion::Http10, "");
    if (!fetched) {
        return {};  // nothing of a failed fetch reaches a store
    }
    return kind == DownloadKind::Indicators ? result : os::EucJpToCp932(result);
}
