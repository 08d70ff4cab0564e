// What the Windows benchmark programs share: a throw-away program folder, a program they start
// and watch, the performance counter, and the median and worst of a set of samples.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// A fresh folder under the user's temporary folder, removed with its contents afterwards.
class BenchFolder {
  public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Code page 932, with a trailing '\', as ProgramFolders takes it.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A program started and watched from outside; killed if it still runs when this goes.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `executable` in `folder`; says why on standard output when it cannot.
    bool Start(const std::wstring& executable, const std::wstring& folder);

    bool Started() const { return process_.hProcess != nullptr; }
    bool IsRunning() const;
    HANDLE Handle() const { return process_.hProcess; }
    DWORD Id() const { return process_.dwProcessId; }

    // A visible top-level window of this process with that class and title (null: any title);
    // a window of another run of the same program does not count.
    HWND VisibleWindow(const wchar_t* windowClass, const wchar_t* title) const;

    // Posts the command to the window and waits up to `limitMs` for the process to end; its exit
    // code, or nullopt when it had to be killed. The process is let go either way.
    std::optional<DWORD> EndByCommand(HWND window, WPARAM command, DWORD limitMs);

  private:
    void Release();

    PROCESS_INFORMATION process_{};
};

// Performance-counter ticks, and the milliseconds between two of them.
int64_t CounterNow();
double MillisecondsBetween(int64_t from, int64_t to);

struct Summary {
    double median = 0;
    double worst = 0;
};

Summary Summarize(std::vector<double> samples);

// A path given on the command line: host paths ("/work/...") become Wine's "Z:\work\...".
std::wstring WindowsPathOf(const std::wstring& path);
