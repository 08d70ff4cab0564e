/*
 * Makes and removes a temporary folder for one benchmark process, turns performance-counter
 * readings into milliseconds, and reduces samples to a median and a worst value. The folder path
 * is stored narrow and widened again for its removal. A single counter reading has no unit of its
 * own; two of them go through MillisecondsBetween.
 */
#include "bench/win/bench_support_win.h"

#include <algorithm>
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
    // With an error code, a file still in use leaves the folder behind instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(Widen(path_), ignored);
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
    // Relies on the sort above: 10, 20, 30, 40 give (20 + 30) / 2 = 25, and the last element is
    // the worst.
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
