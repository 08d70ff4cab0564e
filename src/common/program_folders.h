// The program folder (where the executable lies, with a trailing '\') and its subfolders.
#pragma once

#include <string>
#include <string_view>

class ProgramFolders {
  public:
    explicit ProgramFolders(std::string root);

    const std::string& Root() const { return root_; }

    // A file beside the executable.
    std::string RootFile(std::string_view name) const;

    // A file in "setting" (settings, stores, download cache) or "system" (updater, local page);
    // the subfolder is created when it is missing.
    std::string SettingFile(std::string_view name) const;
    std::string SystemFile(std::string_view name) const;

  private:
    std::string FileInSubfolder(std::string_view folder, std::string_view name) const;

    std::string root_;
};
