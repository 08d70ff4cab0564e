/*
 * Checks that Downloader's background jobs hand their results to a window. FinishedJobsWindow
 * stands in for the gadget: the test starts three downloads from the sample server, then pumps
 * messages until the window procedure has collected three finished jobs. The procedure notes
 * whether a job's thread handle is still open before it takes the job over, so the test can check
 * both that state and the closed handle afterwards.
 */
#include "net/download_thread_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/sample_server.h"
#include "support/temp_folder.h"

namespace {

// A message-only window in the part of the gadget: takes each finished job, as the gadget does.
class FinishedJobsWindow {
  public:
    FinishedJobsWindow() {
        // A function-local static, so the class is registered once per process; registering the
        // same name again would fail.
        static const ATOM windowClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &FinishedJobsWindow::Procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TicklarkDownloadTest";
            return RegisterClassW(&wc);
        }();
        hwnd_ = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        // Stored only after creation, so messages that arrive during CreateWindowExW find no
        // object yet. Procedure passes those on without looking for one.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Windows lets only the thread that created a window destroy it.
    ~FinishedJobsWindow() { DestroyWindow(hwnd_); }

    HWND Handle() const { return hwnd_; }

    // Returns true once `count` jobs have arrived and false when 20 seconds pass first. It must
    // run on the thread that made the window, because messages go to that thread.
    bool PumpUntilFinished(size_t count) {
        const ULONGLONG deadline = GetTickCount64() + 20000;
        while (finished.size() < count && GetTickCount64() < deadline) {
            MSG msg;
            // Messages sent from other threads reach Procedure inside PeekMessageW, posted ones
            // through DispatchMessageW, so jobs arrive either way.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
            // Sleeps until a message comes, but 50 ms at most, so the deadline is checked again
            // even in silence.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return finished.size() >= count;
    }

    struct Finished {
        std::unique_ptr<DownloadJob> job;
        bool handleWasOpen;
    };
    std::vector<Finished> finished;

  private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != kDownloadFinishedMessage) {
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        auto* self = reinterpret_cast<FinishedJobsWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Read before the job is taken, since taking it closes the handle and clears this field.
        HANDLE thread = reinterpret_cast<DownloadJob*>(lParam)->threadHandle;
        DWORD flags = 0;
        // GetHandleInformation succeeds only for a valid handle, which makes it a test for an open
        // one.
        const bool open = thread != nullptr && GetHandleInformation(thread, &flags);
        // TakeFinishedJob turns the message's pointer into a unique_ptr, so from here the window
        // owns the job.
        self->finished.push_back({Downloader::TakeFinishedJob(lParam), open});
        return kDownloadJobTaken;
    }

    HWND hwnd_;
};

// Drops the delay of each kind, so the news job does not hold up the test.
class NoWait : public Sleeper {
  public:
    void Wait(int) override {}
};

TEST(ServerDownloadThread, FinishedJobsReachTheWindowWithTheirResults) {
    ASSERT_NE(SampleServerPort(), 0) << "no sample server: run through ctest";
    TempFolder folder;
    FinishedJobsWindow window;
    // Declared after the window and the folder, so it is destroyed while both still exist.
    Downloader downloader(3000, ProgramFolders(folder.Path()), std::make_shared<NoWait>());
    // Set before the first download starts, so that every job has a window to report to.
    downloader.SetMainWindow(window.Handle());

    // A file that stays the same between requests, unlike the indicator feed.
    downloader.StartDownload(SampleServerBaseUrl() + "zrnhnd_data.dat", kIndicatorDownload);
    downloader.StartDownload(SampleServerBaseUrl() + "zrnhnd_data.dat", kIndicatorDownload);
    downloader.StartDownload(SampleServerBaseUrl() + "zrnnews.dat", kNewsDownload);
    // An ASSERT, because the checks below need all three jobs.
    ASSERT_TRUE(window.PumpUntilFinished(3));

    // Jobs may finish in any order, so they are counted by kind and not by position.
    int indicatorJobs = 0;
    for (const auto& finished : window.finished) {
        EXPECT_TRUE(finished.handleWasOpen);
        EXPECT_EQ(finished.job->threadHandle, nullptr);  // closed when taken
        EXPECT_FALSE(finished.job->result.empty()) << finished.job->kind;
        indicatorJobs += finished.job->kind == kIndicatorDownload ? 1 : 0;
    }
    EXPECT_EQ(indicatorJobs, 2);
    // Overlapping jobs of one kind do not spoil each other's data.
    const auto& results = window.finished;
    std::vector<std::string> indicatorResults;
    for (const auto& finished : results) {
        if (finished.job->kind == kIndicatorDownload) {
            indicatorResults.push_back(finished.job->result);
        }
    }
    EXPECT_EQ(indicatorResults[0], indicatorResults[1]);
}

}  // namespace
