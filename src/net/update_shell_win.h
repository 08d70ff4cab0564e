// The version check's questions as message boxes, and the hand-over to tklupdater.
#pragma once

#include "common/program_folders.h"
#include "net/version_check.h"

class WindowsUpdateShell final : public UpdateShell {
  public:
    explicit WindowsUpdateShell(const ProgramFolders& folders) : folders_(folders) {}

    bool AskYesNo(std::string_view question) override;
    void Inform(std::string_view text) override;
    void StartUpdaterAndExit(const std::string& arguments) override;

  private:
    const ProgramFolders& folders_;
};

// "system\tklupdater.exe" started with the shell's "open" verb, shown normally.
void StartUpdater(const ProgramFolders& folders, const std::string& arguments);
