// tklupdater's window: its status line follows the update, which runs on a worker from the
// window's first timer tick; "終了" stops it after the current file.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/background_tasks.h"
#include "ui/dialog.h"
#include "updater/update_run.h"

class CUpdaterDlg final : public ui::Dialog {
  public:
    explicit CUpdaterDlg(updater::UpdateJob job);

  protected:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnDestroy() override;

  private:
    struct WorkerLink;

    void StartUpdate();
    void ShowStatus();
    void ApplyOutcome(const updater::UpdateOutcome& outcome);
    void StartProgram(std::string_view arguments) const;

    updater::UpdateJob job_;
    std::shared_ptr<WorkerLink> link_;
    BackgroundTasks tasks_;
    bool updating_ = false;
};
