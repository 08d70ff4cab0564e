// The walk through a drive's folders that finds terminal installations.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace mt4 {

using FolderCallback = std::function<void(const std::string& folder)>;

// Walks `rootFolder` (ending in '\') and every folder below it, each folder before its
// subfolders and those in the order the file system lists them. Links to other folders are not
// followed, so a junction pointing back up cannot hold the walk in a loop. Every folder walked is
// told to `onFolderEntered`, then, when it holds an installation (the terminal program and four
// of the five installation folders), to `onTerminalFound`; both get it ending in '\'. The walk
// ends as soon as `stop` is set.
void ScanForTerminals(const std::string& rootFolder, const std::atomic<bool>& stop,
                      const FolderCallback& onFolderEntered, const FolderCallback& onTerminalFound);

// The installations a scan finds, handed from its thread to the window's. The scan never touches
// the settings: the window's thread saves them while the scan runs (a timer's import ends in a
// save of every file), so it alone copies new folders into them.
class FoundFolders {
  public:
    // From the scan's thread.
    void Add(std::string folder);
    // From the window's thread: the folders added since the last call, in their order.
    std::vector<std::string> TakeNew();

  private:
    std::mutex lock_;
    std::vector<std::string> new_;
};

}  // namespace mt4
