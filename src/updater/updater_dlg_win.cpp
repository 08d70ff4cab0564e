/*
 * Runs the update behind a dialog: one second after the window opens, a timer tick hands the run
 * to a worker, and the outcome decides whether the window closes or reports a failure. The worker
 * leaves each status line in the shared WorkerLink and posts a message, on which the window reads
 * it. The outcome comes back as a closure, taken up on kTaskFinished, that ends in ApplyOutcome.
 * Closing the window during a run just raises a flag that the worker polls.
 */
#include "updater/updater_dlg_win.h"

#include <shellapi.h>

#include <atomic>
#include <mutex>

#include "common/os.h"
#include "common/sleeper.h"
#include "common/wide_win.h"
#include "res/resource.h"
#include "ui/app_messages.h"
#include "ui/message_box.h"
#include "updater/signature_check_win.h"
#include "updater/signer_pin.h"

namespace {

constexpr UINT_PTR kStartTimer = 1234;
constexpr UINT kStartDelayMs = 1000;

void SetIcons(HWND window) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& [which, size] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int pixels = GetSystemMetrics(size);
        HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(IDI_UPDATER), IMAGE_ICON, pixels,
                                 pixels, LR_SHARED);
        SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

void AddAboutItem(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    wchar_t text[64];
    if (menu != nullptr &&
        LoadStringW(GetModuleHandleW(nullptr), IDS_UPDATER_ABOUT, text, ARRAYSIZE(text)) > 0) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, IDM_UPDATER_ABOUT, text);
    }
}

}  // namespace

// What the worker hands the window besides its end: the latest status line; and the user's
// word to stop.
struct CUpdaterDlg::WorkerLink {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> stopRequested{false};
    std::mutex mutex;
    std::string status;

    // Stores the line before posting, so the window finds it when the message arrives. Lines are
    // not queued: if two are posted before the window handles the first message, both messages
    // show the second line.
    void Post(const std::string& text) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            status = text;
        }
        PostMessageW(window.load(), app_message::kUpdaterStatus, 0, 0);
    }

    std::string Status() {
        const std::lock_guard<std::mutex> lock(mutex);
        return status;
    }
};

// link_ is declared before tasks_ and so is set when the lambda copies it. The lambda holds the
// link, not the dialog, and answers false when there is no window or the post fails.
CUpdaterDlg::CUpdaterDlg(updater::UpdateJob job)
    : ui::Dialog(IDD_UPDATER),
      job_(std::move(job)),
      link_(std::make_shared<WorkerLink>()),
      tasks_([link = link_] {
          const HWND window = link->window.load();
          return window != nullptr && PostMessageW(window, app_message::kTaskFinished, 0, 0) != 0;
      }) {}

bool CUpdaterDlg::OnInitDialog() {
    link_->window = Handle();
    SetIcons(Handle());
    AddAboutItem(Handle());
    SetTimer(Handle(), kStartTimer, kStartDelayMs, nullptr);
    return true;
}

INT_PTR CUpdaterDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kStartTimer) {
                return FALSE;
            }
            // A timer set with SetTimer keeps ticking, so without this every later tick would call
            // StartUpdate again.
            KillTimer(Handle(), kStartTimer);
            StartUpdate();
            return TRUE;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of a WM_SYSCOMMAND identifier itself;
            // IDM_UPDATER_ABOUT must have them zero or this comparison would never match.
            if ((wParam & 0xFFF0) != IDM_UPDATER_ABOUT) {
                return FALSE;
            }
            ui::Dialog(IDD_UPDATER_ABOUT).DoModal(Handle());
            return TRUE;
        case app_message::kUpdaterStatus:
            SetItemText(IDC_UPDATER_STATUS, link_->Status());
            return TRUE;
        case app_message::kTaskFinished:
            tasks_.RunFinished();
            return TRUE;
        default:
            return ui::Dialog::HandleMessage(message, wParam, lParam);
    }
}

// Nothing was replaced when the user ends the updater: the trader gets the unchanged gadget and
// its alerts back at once (it offers the update again at its next check).
void CUpdaterDlg::OnCancel() {
    // updating_ is also false before the first timer tick and after a failed run, so closing then
    // starts the program at once.
    if (updating_) {
        link_->stopRequested = true;  // the window closes once the worker has stopped
        return;
    }
    StartProgram("");
    EndDialog(IDCANCEL);
}

void CUpdaterDlg::OnDestroy() {
    link_->window = nullptr;
}

void CUpdaterDlg::StartUpdate() {
    updating_ = tasks_.Run([this, job = job_, link = link_](StopSignal& stop) {
        SystemSleeper sleeper;
        // Two sources end a run: the task's own signal and the user's flag. `stop` is held by
        // reference, so this must not be called after the task has returned.
        const auto stopRequested = [&stop, link] { return stop.Stopped() || link->stopRequested; };
        const updater::UpdateServices services{
            .download = updater::SystemDownload(stopRequested),
            .isSignedManifest =
                [](const std::string& manifest, const std::string& signature) {
                    return updater::IsManifestSignedByPinnedSigner(manifest, signature,
                                                                   updater::kBuiltInSignerPins);
                },
            .isTrustedProgram =
                [](const std::string& path) {
                    return updater::IsSignedByPinnedSigner(path, updater::kBuiltInSignerPins);
                },
            .move = updater::RetryingMove(os::MoveReplacing, updater::kMoveAttempts,
                                          updater::kMovePauseMs, sleeper),
            .progress = [link](const std::string& status) { link->Post(status); },
            .stopRequested = stopRequested,
        };
        const updater::UpdateOutcome outcome = updater::RunUpdate(job, services);
        // The closure takes its own copy of the outcome, because the worker's locals are gone by
        // the time the window calls RunFinished.
        return BackgroundTasks::Finish([this, outcome] { ApplyOutcome(outcome); });
    });
}

void CUpdaterDlg::ApplyOutcome(const updater::UpdateOutcome& outcome) {
    updating_ = false;
    using Result = updater::UpdateOutcome::Result;
    // A stop request also wins over a run that completed or failed before noticing it: the window
    // closes without a message and the program gets no argument.
    if (outcome.result == Result::Stopped || link_->stopRequested) {
        StartProgram("");
        EndDialog(IDCANCEL);
        return;
    }
    if (outcome.result == Result::Completed) {
        ui::ShowMessage(Handle(), updater::kCompletedMessage, MB_OK | MB_ICONINFORMATION);
        StartProgram(updater::kStartedByUpdater);
        EndDialog(IDOK);
        return;
    }
    // A failure leaves the dialog open with the cause in its status line; the program is started
    // when the user closes the window, through OnCancel.
    SetItemText(IDC_UPDATER_STATUS, updater::FailureStatus(outcome.failure, outcome.failedFile));
    ui::ShowMessage(
        Handle(),
        std::string(updater::kFailedMessage) + updater::UnrestoredMessage(outcome.unrestored),
        MB_OK | MB_ICONWARNING);
}

void CUpdaterDlg::StartProgram(std::string_view arguments) const {
    const std::wstring program = Widen(job_.programFolder + "Ticklark.exe");
    const std::wstring folder = Widen(job_.programFolder);
    const std::wstring wideArguments = Widen(std::string(arguments));
    ShellExecuteW(nullptr, L"open", program.c_str(), wideArguments.c_str(), folder.c_str(),
                  SW_SHOWNORMAL);
}
