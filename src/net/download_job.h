// A background fetch of one feed: the worker fetches into `result`, the main window's handler
// takes the result by the download kind and frees the job.
#pragma once

#include <string>

#include "common/program_folders.h"
#include "common/sleeper.h"
#include "net/http_client.h"

enum DownloadKind : int {
    kIndicatorDownload = 1,
    kNewsDownload = 2,
    kNoticeDownload = 3,
    kAccessReportDownload = 999,
};

struct DownloadJob {
    std::string url;
    std::string result;
    int kind = 0;
    void* threadHandle = nullptr;  // the worker's thread handle, for the main window to close
};

// Waits that keep the fetches started together at start-up apart: none for the indicator data,
// a second for news, two for notices, five for the access report.
int DownloadDelayMs(int kind);

// "iaweb<kind>.dat" in "setting"; kind 0 for fetches made on the main window's thread.
std::string DownloadCachePath(const ProgramFolders& folders, int kind);

// The worker's whole job: the wait of its kind, then the indicator data by the system download
// alone, every other kind through FetchUrl with the text converted from EUC-JP. Jobs of the
// same kind share a cache file, so they run one after the other.
void RunDownload(DownloadJob& job, const HttpClient& client, const ProgramFolders& folders,
                 Sleeper& sleeper);
