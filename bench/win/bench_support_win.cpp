#include "bench/win/bench_support_win.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/wide_win.h"

BenchFolder::BenchFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // Process id and tick count keep two benchmark programs running at once apart.
    const std::wstring folder = std::wstring(temp) + L"tklbench-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(GetTickCount64());
    std::filesystem::create_directories(folder);
    path_ = Narrow(folder) + "\\";
}

BenchFolder::~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Widen(path_), ignored);
}

ChildProcess::~ChildProcess() {
    if (IsRunning()) {
        TerminateProcess(process_.hProcess, 1);
    }
    Release();
}

bool ChildProcess::Start(const std::wstring& executable, const std::wstring& folder) {
    std::wstring commandLine = L"\"" + executable + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process_)) {
        std::printf("  could not start %s (error %lu)\n", Narrow(executable).c_str(),
                    GetLastError());
        process_ = {};
        return false;
    }
    return true;
}

bool ChildProcess::IsRunning() const {
    return Started() && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND ChildProcess::VisibleWindow(const wchar_t* windowClass, const wchar_t* title) const {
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
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    Release();
    return exitCode;
}

void ChildProcess::Release() {
    if (Started()) {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
    }
}

int64_t CounterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double MillisecondsBetween(int64_t from, int64_t to) {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    return static_cast<double>(to - from) / ticksPerMs;
}

Summary Summarize(std::vector<double> samples) {
    if (samples.empty()) {
        return {};
    }
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    const double median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    return {median, samples.back()};
}

std::wstring WindowsPathOf(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') {
        return path;
    }
    std::wstring windows = L"Z:" + path;
    std::replace(windows.begin(), windows.end(), L'/', L'\\');
    return windows;
}
