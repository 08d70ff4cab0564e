#include "app/shortcut_win.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "common/wide_win.h"
#include "ui/message_box.h"

namespace {

// Releases the interface when it goes.
template <typename Interface>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* operator->() const { return pointer_; }
    void** Out() { return reinterpret_cast<void**>(&pointer_); }

  private:
    Interface* pointer_ = nullptr;
};

// COM for the length of one call; a thread that has it already keeps it as it was.
class ComForTheCall {
  public:
    ComForTheCall() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComForTheCall() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();  // also after S_FALSE: every successful call counts
        }
    }
    ComForTheCall(const ComForTheCall&) = delete;
    ComForTheCall& operator=(const ComForTheCall&) = delete;

  private:
    HRESULT result_;
};

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        folder = Narrow(path);
    }
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

bool CreateShortcut(const std::string& linkPath, const std::string& target,
                    const std::string& arguments, const std::string& description,
                    const std::string& workingFolder) {
    // The file name goes to the shell as a path of at most MAX_PATH characters; a longer one is
    // refused rather than cut to a different file.
    const std::wstring widePath = Widen(linkPath);
    if (widePath.empty() || widePath.size() >= MAX_PATH) {
        return false;
    }
    ComForTheCall com;
    ComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.Out())) ||
        FAILED(link->SetPath(Widen(target).c_str()))) {
        return false;
    }
    if (!arguments.empty()) {
        link->SetArguments(Widen(arguments).c_str());
    }
    if (!description.empty()) {
        link->SetDescription(Widen(description).c_str());
    }
    if (!workingFolder.empty()) {
        link->SetWorkingDirectory(Widen(workingFolder).c_str());
    }
    ComRef<IPersistFile> file;
    return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.Out())) &&
           SUCCEEDED(file->Save(widePath.c_str(), TRUE));
}

ShortcutFolders UserShortcutFolders() {
    return {KnownFolder(FOLDERID_Startup), KnownFolder(FOLDERID_Desktop)};
}

Shortcuts UserShortcuts(const std::string& programFolder) {
    return Shortcuts(UserShortcutFolders(), programFolder, [](const ShortcutLink& link) {
        return CreateShortcut(link.path, link.target, link.arguments, link.description,
                              link.workingFolder);
    });
}

void ShowShortcutNotice(HWND owner, const ShortcutNotice& notice) {
    ui::ShowMessage(owner, notice.text, MB_OK | (notice.information ? MB_ICONINFORMATION : 0));
}
