/*
 * Keeps one child process in process_, where a null process handle means that nothing is started.
 * Start fills it, the waiting and window methods read it, and Release closes both handles and
 * zeroes it, called from the destructor and at the end of EndByCommand.
 */
#include "support/child_process_win.h"

#include "common/wide_win.h"

ChildProcess::~ChildProcess() {
    if (IsRunning()) {
        Kill();
    }
    Release();
}

bool ChildProcess::Start(const std::string& program, const std::wstring& arguments,
                         const std::string& folder) {
    return Start(Widen(program), arguments, Widen(folder));
}

bool ChildProcess::Start(const std::wstring& program, const std::wstring& arguments,
                         const std::wstring& folder) {
    // The quotes keep a path with spaces in one piece: C:\a b\x.exe with /t becomes "C:\a b\x.exe"
    // /t.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it gets the string's own writable buffer.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process_)) {
        process_ = {};
        return false;
    }
    return true;
}

bool ChildProcess::IsRunning() const {
    // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended yet.
    return Started() && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

int ChildProcess::WaitForExit(DWORD milliseconds) const {
    if (!Started() || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

HWND ChildProcess::VisibleWindow(const wchar_t* windowClass, const wchar_t* title) const {
    // Each search resumes behind the window found last, so windows of other processes are passed
    // over.
    for (HWND window = nullptr;
         (window = FindWindowExW(nullptr, window, windowClass, title)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_.dwProcessId && IsWindowVisible(window)) {
            return window;
        }
    }
    return nullptr;
}

std::optional<DWORD> ChildProcess::EndByCommand(HWND window, WPARAM command, DWORD limitMs) {
    std::optional<DWORD> exitCode;
    if (window != nullptr) {
        PostMessageW(window, WM_COMMAND, command, 0);
    }
    if (WaitForSingleObject(process_.hProcess, limitMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        exitCode = code;
    } else {
        Kill();
    }
    Release();
    return exitCode;
}

void ChildProcess::Kill() {
    TerminateProcess(process_.hProcess, 1);
    // Termination is only requested above; the wait gives the process up to five seconds to be
    // gone.
    WaitForSingleObject(process_.hProcess, 5000);
}

void ChildProcess::Release() {
    if (Started()) {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
    }
}
