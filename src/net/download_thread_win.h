// Background fetches: one thread per job, handing the finished job to the main window with a
// synchronous message so that only one thread touches it at a time.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "common/program_folders.h"
#include "common/sleeper.h"
#include "net/download_job.h"
#include "net/http_client.h"

// wParam 0, lParam the DownloadJob*. The handler takes the job (TakeFinishedJob) and answers
// kDownloadJobTaken; any other answer leaves the job to the worker, which frees it.
inline constexpr UINT kDownloadFinishedMessage = WM_USER + 102;
inline constexpr LRESULT kDownloadJobTaken = 1;

class Downloader {
  public:
    Downloader(int timeoutMs, ProgramFolders folders,
               std::shared_ptr<Sleeper> sleeper = std::make_shared<SystemSleeper>());

    // The window that receives kDownloadFinishedMessage.
    void SetMainWindow(HWND window) { mainWindow_ = window; }

    // Starts the fetch and returns at once. Main window's thread only.
    void StartDownload(const std::string& url, int kind);

    // For the main window's handler: takes the job over and closes its thread handle.
    static std::unique_ptr<DownloadJob> TakeFinishedJob(LPARAM lParam);

  private:
    static unsigned __stdcall ThreadMain(void* argument);

    HttpClient client_;
    ProgramFolders folders_;
    std::shared_ptr<Sleeper> sleeper_;
    HWND mainWindow_ = nullptr;
};
