#include "net/download_thread_win.h"

#include <process.h>

namespace {

// What a worker needs; the worker owns it until it hands the job over.
struct WorkerStart {
    std::unique_ptr<DownloadJob> job;
    HttpClient client;
    ProgramFolders folders;
    std::shared_ptr<Sleeper> sleeper;
    HWND mainWindow;
};

}  // namespace

Downloader::Downloader(int timeoutMs, ProgramFolders folders, std::shared_ptr<Sleeper> sleeper)
    : client_(timeoutMs), folders_(std::move(folders)), sleeper_(std::move(sleeper)) {}

void Downloader::StartDownload(const std::string& url, int kind) {
    auto job = std::make_unique<DownloadJob>();
    job->url = url;
    job->kind = kind;
    DownloadJob* jobPointer = job.get();
    auto start = std::make_unique<WorkerStart>(
        WorkerStart{std::move(job), client_, folders_, sleeper_, mainWindow_});
    // Suspended until the handle is in the job: the main window may close it as soon as the
    // worker's message arrives.
    const uintptr_t thread =
        _beginthreadex(nullptr, 0, &Downloader::ThreadMain, start.get(), CREATE_SUSPENDED, nullptr);
    if (thread == 0) {
        return;  // nothing fetched, nothing reported
    }
    jobPointer->threadHandle = reinterpret_cast<void*>(thread);
    start.release();
    ResumeThread(reinterpret_cast<HANDLE>(thread));
}

unsigned __stdcall Downloader::ThreadMain(void* argument) {
    std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(argument));
    RunDownload(*start->job, start->client, start->folders, *start->sleeper);
    DownloadJob* job = start->job.release();
    const LRESULT taken =
        SendMessageW(start->mainWindow, kDownloadFinishedMessage, 0, reinterpret_cast<LPARAM>(job));
    if (taken != kDownloadJobTaken) {
        // No window took the job (it is gone, or never was): free it here.
        CloseHandle(job->threadHandle);
        delete job;
    }
    return 0;
}

std::unique_ptr<DownloadJob> Downloader::TakeFinishedJob(LPARAM lParam) {
    std::unique_ptr<DownloadJob> job(reinterpret_cast<DownloadJob*>(lParam));
    if (job && job->threadHandle != nullptr) {
        CloseHandle(job->threadHandle);
        job->threadHandle = nullptr;
    }
    return job;
}
