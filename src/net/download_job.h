// The background fetches of the feeds by download kind, and the cache files every fetch leaves
// its scratch copy in.
#pragma once

#include <mutex>
#include <string>

#include "common/program_folders.h"
#include "common/sleeper.h"
#include "net/http_client.h"
#include "ui/app_messages.h"

// Cache file numbers of the fetches that are not downloads of a kind. Fetches that may run at the
// same time have files of their own.
inline constexpr int kUpdatePollCache = 0;
inline constexpr int kVersionCheckCache = 4;
inline constexpr int kClockCheckCache = 5;

// Waits that keep the fetches started together at start-up apart: none for the indicator data,
// a second for news, two for notices, five for the access report.
int DownloadDelayMs(DownloadKind kind);

// "iaweb<number>.dat" in "setting": one of the cache numbers above, or a download's kind.
std::string DownloadCachePath(const ProgramFolders& folders, int number);
std::string DownloadCachePath(const ProgramFolders& folders, DownloadKind kind);

// Held for the whole of a fetch through `cachePath`: two fetches through one file run one after
// the other, so neither reads the other's partial file or loses its own to the other's delete.
std::unique_lock<std::mutex> LockCacheFile(const std::string& cachePath);

// A worker's whole download: the wait of its kind, then the indicator data by the system
// download alone, every other kind through FetchUrl with the text converted from EUC-JP. The
// result is empty when the fetch failed.
std::string RunDownload(DownloadKind kind, const std::string& url, const HttpClient& client,
                        const ProgramFolders& folders, Sleeper& sleeper);
