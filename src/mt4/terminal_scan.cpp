#include "mt4/terminal_scan.h"

#include <utility>
#include <vector>

#include "common/os.h"
#include "mt4/terminal_folders.h"
#include "mt4/terminal_layout.h"

namespace mt4 {

void ScanForTerminals(const std::string& rootFolder, const std::atomic<bool>& stop,
                      const FolderCallback& onFolderEntered,
                      const FolderCallback& onTerminalFound) {
    // An explicit stack rather than recursion: drives hold trees far deeper than a thread's
    // stack would allow.
    std::vector<std::string> pending = {rootFolder};
    while (!pending.empty() && !stop) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        onFolderEntered(folder);
        if (os::PathExists(folder + std::string(kTerminalProgram)) && IsTerminalFolder(folder) &&
            !stop) {
            onTerminalFound(folder);
        }
        const std::vector<std::string> subfolders = os::ListSubfolders(folder, true);
        // Pushed last first, so that they come off the stack in listing order.
        for (auto subfolder = subfolders.rbegin(); subfolder != subfolders.rend(); ++subfolder) {
            pending.push_back(*subfolder + '\\');
        }
    }
}

void FoundFolders::Add(std::string folder) {
    const std::lock_guard<std::mutex> lock(lock_);
    new_.push_back(std::move(folder));
}

std::vector<std::string> FoundFolders::TakeNew() {
    const std::lock_guard<std::mutex> lock(lock_);
    return std::exchange(new_, {});
}

}  // namespace mt4
