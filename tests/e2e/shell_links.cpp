/*
 * Asks the Windows shell for a special folder's path and, through COM, for the target stored in a
 * shortcut file; a failed step yields an empty string.
 */
#include "e2e/shell_links.h"

#include <windows.h>

#include <shlobj.h>

#include "common/wide_win.h"

std::string ShellFolder(int csidl) {
    wchar_t path[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path)) ? Narrow(path) : "";
}

std::wstring LinkTarget(const std::string& path) {
    // S_FALSE, meaning COM was already initialized on this thread, also counts as success and
    // needs its own CoUninitialize; a failure must not get one.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::wstring target;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t text[MAX_PATH];
            // SLGP_RAWPATH leaves environment variables in the path unexpanded.
            if (SUCCEEDED(file->Load(Widen(path).c_str(), STGM_READ)) &&
                SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) {
                target = text;
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return target;
}
