// A program started and watched from outside, by the end-to-end tests and the benchmarks.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Killed if it still runs when this goes.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with the parameter text `arguments`, in `folder`.
    bool Start(const std::string& program, const std::wstring& arguments,
               const std::string& folder);
    // The same with the paths in UTF-16, for folders whose names code page 932 lacks.
    bool Start(const std::wstring& program, const std::wstring& arguments,
               const std::wstring& folder);

    bool Started() const { return process_.hProcess != nullptr; }
    bool IsRunning() const;
    HANDLE Handle() const { return process_.hProcess; }
    DWORD Id() const { return process_.dwProcessId; }

    // The exit code, or -1 when the process did not end in time.
    int WaitForExit(DWORD milliseconds = 20000) const;

    // A visible top-level window of this process with that class and title (null: any title);
    // a window of another run of the same program does not count.
    HWND VisibleWindow(const wchar_t* windowClass, const wchar_t* title) const;

    // Posts the command to the window and waits up to `limitMs` for the process to end; its exit
    // code, or nullopt when it had to be killed. The process is let go either way.
    std::optional<DWORD> EndByCommand(HWND window, WPARAM command, DWORD limitMs);

  private:
    void Kill();
    void Release();

    PROCESS_INFORMATION process_{};
};
