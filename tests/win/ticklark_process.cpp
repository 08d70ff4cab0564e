/*
 * Starts a private copy of the built program and watches it from outside, through its process
 * handle and its windows. ProgramCopy puts the executable into a temporary folder, which is also
 * the working directory Start gives the process. The waiting functions poll or block up to a limit
 * and report a timeout in their result, so a test has to check it.
 */
#include "win/ticklark_process.h"

#include <cstdlib>
#include <filesystem>

#include "common/wide_win.h"

namespace {

// The built program's folder, given by ctest as a host path; Wine shows the host's root as Z:.
std::filesystem::path BuiltProgramFolder() {
    std::string path = std::getenv("TKL_PROGRAM_DIR") ? std::getenv("TKL_PROGRAM_DIR") : "";
    if (!path.empty() && path[0] == '/') {
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        // For example, /build/bin becomes Z:\build\bin; a path that does not begin with a slash is
        // used as it is.
        path = "Z:" + path;
    }
    return std::filesystem::path(path);
}

}  // namespace

ProgramCopy::ProgramCopy() : folder_(temp_.Path()) {
    std::filesystem::copy_file(BuiltProgramFolder() / "Ticklark.exe",
                               std::filesystem::path(folder_) / "Ticklark.exe");
}

TicklarkProcess::~TicklarkProcess() {
    if (process_.hProcess != nullptr) {
        if (IsRunning()) {
            TerminateProcess(process_.hProcess, 1);
            // Termination only begins with the call above, and Windows does not delete an
            // executable that is still running, so this gives the process up to five seconds to be
            // gone.
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

bool TicklarkProcess::Start(const std::wstring& arguments) {
    const std::wstring program = Widen(folder_ + "Ticklark.exe");
    // Quoted because the folder may contain spaces, and kept in a modifiable string because
    // CreateProcessW may write to its command line.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, Widen(folder_).c_str(), &startup, &process_);
}

bool TicklarkProcess::IsRunning() const {
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

int TicklarkProcess::WaitForExit(DWORD milliseconds) {
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) {
        // Stands for a process that has not ended in time.
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

HWND WaitForWindow(const wchar_t* windowClass, const wchar_t* title, DWORD milliseconds) {
    // The limit is included: 100 ms gives checks at 0, 50 and 100, and 0 still gives one.
    for (DWORD waited = 0; waited <= milliseconds; waited += 50) {
        // Visible: a dialog is found while it is still being set up, before it is shown.
        HWND window = FindWindowW(windowClass, title);
        if (window != nullptr && IsWindowVisible(window)) {
            return window;
        }
        Sleep(50);
    }
    return nullptr;
}

bool WaitForWindowGone(HWND window, DWORD milliseconds) {
    for (DWORD waited = 0; waited <= milliseconds; waited += 50) {
        if (!IsWindow(window)) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

std::wstring ControlText(HWND control) {
    // WM_GETTEXT, not GetWindowText: the control belongs to another process.
    std::wstring text(8192, L'\0');
    // The result is the number of characters copied without the terminator, so the unused rest is
    // cut off. Text beyond the buffer is truncated.
    text.resize(SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
}
