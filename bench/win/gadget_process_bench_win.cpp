// Ticklark.exe measured from outside, as a user meets it: the time from starting the process to
// the gadget painted on the screen and the memory it takes once it has settled, each against the
// same for a program that only opens an empty window, and the processor time the gadget takes
// while it sits idle.
//
// Usage: tkl_gadget_process_bench [--runs N] [--idle-seconds S] [--settle-seconds S]
//                                 [--ticklark PATH] [--empty-window PATH] [--server URL]
// --idle-seconds 0 leaves the idle measure out. --server names the data server the gadget uses
// (by default a closed port: every download fails at once). Paths may be host paths ("/work/...").
#include <windows.h>

#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "bench/win/bench_support_win.h"
#include "bench/win/empty_window.h"
#include "bench/win/gadget_fixture.h"
#include "bench/win/linux_process_memory_win.h"
#include "common/clock.h"
#include "common/os.h"
#include "common/wide_win.h"
#include "support/child_process_win.h"

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kGadgetTitle[] = L"__ZR__GADGET";
constexpr DWORD kStartLimitMs = 30000;
// Closing saves every store: 40,000 releases take a moment.
constexpr DWORD kExitLimitMs = 20000;
constexpr double kStartupGoalMs = 400;
constexpr double kIdleGoalSeconds = 0.5;
// The gadget's proportional set size at most this many times the empty window's.
constexpr double kMemoryGoalRatio = 2;

struct Options {
    int runs = 5;
    int idleSeconds = 60;
    // Long enough for the start's downloads to end and the news sound they bring to be closed
    // (a sound's device stays open up to 22 s): under Wine each thread they run holds about a
    // mebibyte, which the gadget does not keep.
    int settleSeconds = 30;
    std::wstring ticklark;
    std::wstring emptyWindow;
    std::string serverUrl{kClosedServerUrl};
};

// One program to start: the executable, the folder it starts in, and how its window is found.
struct Program {
    std::wstring executable;
    std::wstring folder;
    const wchar_t* windowClass;
    const wchar_t* title;
};

// User and kernel time of a process, in seconds, from the system's process list. The process
// list and not GetProcessTimes: under Wine, GetProcessTimes answers for any process with the
// times of the caller itself, while the process list carries each process's own account (the
// kernel's, threads that have ended included).
std::optional<double> ProcessCpuSeconds(DWORD processId) {
    constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
    std::vector<unsigned char> buffer(256 * 1024);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(SystemProcessInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), &needed)) ==
           kLengthMismatch) {
        buffer.resize(std::max<size_t>(needed, buffer.size()) * 2);
    }
    if (status != 0) {
        return std::nullopt;
    }
    for (size_t offset = 0;;) {
        const auto* entry =
            reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        if (HandleToULong(entry->UniqueProcessId) == processId) {
            return static_cast<double>(entry->UserTime.QuadPart + entry->KernelTime.QuadPart) / 1e7;
        }
        if (entry->NextEntryOffset == 0) {
            return std::nullopt;
        }
        offset += entry->NextEntryOffset;
    }
}

// Milliseconds from CreateProcess to the window found visible, and to it painted.
struct StartTimes {
    double visibleMs = 0;
    double paintedMs = 0;
};

// A started process, ended (by its window's cancel command, else by force) when it goes.
class Launched {
  public:
    Launched() = default;
    ~Launched() { Stop(); }
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    // Starts the program and waits for its window: found visible, the UI thread idle (it has
    // handled the paint before it blocks for input) and no part of the window left to paint.
    // Nullopt when that did not happen in time.
    std::optional<StartTimes> StartAndWaitForPaint(const Program& program) {
        const int64_t started = CounterNow();
        if (!process_.Start(Narrow(program.executable), L"", Narrow(program.folder))) {
            std::printf("  could not start %s (error %lu)\n", Narrow(program.executable).c_str(),
                        GetLastError());
            return std::nullopt;
        }
        const ULONGLONG deadline = GetTickCount64() + kStartLimitMs;
        while ((window_ = process_.VisibleWindow(program.windowClass, program.title)) == nullptr) {
            if (GetTickCount64() > deadline || !process_.IsRunning()) {
                std::printf("  no visible window \"%s\" appeared\n", Narrow(program.title).c_str());
                return std::nullopt;
            }
            Sleep(1);
        }
        const int64_t visible = CounterNow();
        if (WaitForInputIdle(process_.Handle(), kStartLimitMs) != 0) {
            std::printf("  the program did not become idle\n");
            return std::nullopt;
        }
        while (GetUpdateRect(window_, nullptr, FALSE)) {
            if (GetTickCount64() > deadline) {
                std::printf("  the window was never painted\n");
                return std::nullopt;
            }
            Sleep(1);
        }
        return StartTimes{MillisecondsBetween(started, visible),
                          MillisecondsBetween(started, CounterNow())};
    }

    // User and kernel time of the whole process so far, in seconds.
    std::optional<double> CpuSeconds() const { return ProcessCpuSeconds(process_.Id()); }

    // The gadget still answers messages.
    bool Responds() const {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
    }

    bool IsRunning() const { return process_.IsRunning(); }

    // Closes the window as the gadget's own cancel command does and waits for the process; a
    // process that does not end in time is killed. Reports anything but a clean end.
    void Stop() {
        if (!process_.Started()) {
            return;
        }
        const std::optional<DWORD> exitCode =
            process_.EndByCommand(window_, IDCANCEL, kExitLimitMs);
        if (!exitCode) {
            std::printf("  the process did not end within %lu ms after IDCANCEL: killed\n",
                        kExitLimitMs);
        } else if (*exitCode != 0) {
            std::printf("  the process ended with exit code %lu\n", *exitCode);
        }
        window_ = nullptr;
    }

  private:
    ChildProcess process_;
    HWND window_ = nullptr;
};

std::optional<StartTimes> TimeOneStart(const Program& program) {
    Launched launched;
    return launched.StartAndWaitForPaint(program);
}

std::string Samples(const std::vector<double>& samples) {
    std::string text;
    char number[32];
    for (double sample : samples) {
        std::snprintf(number, sizeof number, " %.0f", sample);
        text += number;
    }
    return text;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void MeasureStartup(const Program& ticklark, const Program& emptyWindow, int runs) {
    std::printf(
        "Start-up under Wine, process start to the first painted window, %d runs each "
        "(after one untimed start of each):\n",
        runs);
    std::fflush(stdout);
    TimeOneStart(emptyWindow);
    TimeOneStart(ticklark);
    std::vector<double> ticklarkMs;
    std::vector<double> ticklarkVisibleMs;
    std::vector<double> emptyMs;
    // Alternating, so that a busy moment of the machine falls on both alike.
    for (int run = 0; run < runs; ++run) {
        if (const auto times = TimeOneStart(emptyWindow)) {
            emptyMs.push_back(times->paintedMs);
        }
        if (const auto times = TimeOneStart(ticklark)) {
            ticklarkMs.push_back(times->paintedMs);
            ticklarkVisibleMs.push_back(times->visibleMs);
        }
    }
    if (ticklarkMs.empty() || emptyMs.empty()) {
        std::printf("  start-up: not measured (see above)\n");
        return;
    }
    const double ticklarkMedian = Summarize(ticklarkMs).median;
    const double emptyMedian = Summarize(emptyMs).median;
    const double difference = ticklarkMedian - emptyMedian;
    std::printf("  Ticklark runs (ms):%s; its window was visible after (ms):%s\n",
                Samples(ticklarkMs).c_str(), Samples(ticklarkVisibleMs).c_str());
    std::printf("  empty window runs (ms):%s\n", Samples(emptyMs).c_str());
    std::printf(
        "  start-up: Ticklark %.0f ms, empty window %.0f ms, difference %.0f ms "
        "(goal < %.0f ms): %s\n",
        ticklarkMedian, emptyMedian, difference, kStartupGoalMs,
        Verdict(difference < kStartupGoalMs));
}

void MeasureIdle(const Program& ticklark, int settleSeconds, int idleSeconds) {
    std::printf(
        "Idle CPU under Wine: Ticklark started, left %d s to settle, then measured for "
        "%d s:\n",
        settleSeconds, idleSeconds);
    std::fflush(stdout);
    Launched launched;
    if (!launched.StartAndWaitForPaint(ticklark)) {
        std::printf("  idle CPU: not measured (see above)\n");
        return;
    }
    Sleep(static_cast<DWORD>(settleSeconds) * 1000);
    const std::optional<double> before = launched.CpuSeconds();
    const int64_t from = CounterNow();
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    const std::optional<double> after = launched.CpuSeconds();
    const double elapsedSeconds = MillisecondsBetween(from, CounterNow()) / 1000.0;
    if (!before || !after || !launched.IsRunning()) {
        std::printf(
            "  idle CPU: not measured (the process ended or its times could not be "
            "read)\n");
        return;
    }
    const double perMinute = (*after - *before) * 60.0 / elapsedSeconds;
    std::printf(
        "  process CPU time %.3f s when the measure began (start-up included), %.3f s at its "
        "end, %.1f s later; still responding: %s\n",
        *before, *after, elapsedSeconds, launched.Responds() ? "yes" : "NO");
    std::printf("  idle CPU: Ticklark %.3f s per 60 s (goal < %.1f s): %s\n", perMinute,
                kIdleGoalSeconds, Verdict(perMinute < kIdleGoalSeconds));
}

// A copy of Ticklark in `folder` with the benchmark's files and `records` indicator records.
std::optional<Program> GadgetIn(const BenchFolder& folder, const std::wstring& ticklark,
                                int records, const std::string& serverUrl) {
    const std::wstring copy = Widen(folder.Path()) + L"Ticklark.exe";
    if (!CopyFileW(ticklark.c_str(), copy.c_str(), FALSE)) {
        std::printf("cannot copy %s\n", Narrow(ticklark).c_str());
        return std::nullopt;
    }
    WriteGadgetFiles(ProgramFolders(folder.Path()), TheSystemClock().Now(), records, serverUrl);
    return Program{copy, Widen(folder.Path()), kDialogClass, kGadgetTitle};
}

// The memory of a started program's Linux process, or why there is none.
std::optional<LinuxMemory> MemoryOf(const Program& program) {
    const std::optional<int> process = LinuxProcessOf(program.executable);
    if (!process) {
        std::printf("  no single Linux process of this Wine prefix runs %s\n",
                    Narrow(program.executable).c_str());
        return std::nullopt;
    }
    const std::optional<LinuxMemory> memory = ReadLinuxMemory(*process);
    if (!memory) {
        std::printf("  cannot read Z:\\proc\\%d\\smaps_rollup\n", *process);
    }
    return memory;
}

std::string Described(const LinuxMemory& memory) {
    char text[128];
    std::snprintf(text, sizeof text, "%.1f MiB (anonymous %.1f, files %.1f, shared %.1f)",
                  memory.total, memory.anonymous, memory.files, memory.shared);
    return text;
}

struct MemoryPair {
    LinuxMemory gadget;
    LinuxMemory emptyWindow;
};

// Both programs running at once, so that the libraries and fonts they share are divided between
// them alike, read after `settleSeconds`.
std::optional<MemoryPair> MemoryBesideEmptyWindow(const Program& gadget, const Program& emptyWindow,
                                                  int settleSeconds) {
    Launched empty;
    Launched launched;
    if (!empty.StartAndWaitForPaint(emptyWindow) || !launched.StartAndWaitForPaint(gadget)) {
        return std::nullopt;
    }
    Sleep(static_cast<DWORD>(settleSeconds) * 1000);
    const std::optional<LinuxMemory> gadgetMemory = MemoryOf(gadget);
    const std::optional<LinuxMemory> emptyMemory = MemoryOf(emptyWindow);
    if (!gadgetMemory || !emptyMemory || !launched.Responds()) {
        return std::nullopt;
    }
    return MemoryPair{*gadgetMemory, *emptyMemory};
}

// Ticklark in a fresh program folder with `records` indicator records beside an empty window.
std::optional<MemoryPair> GadgetMemory(const Options& options, int records,
                                       const Program& emptyWindow) {
    BenchFolder folder;
    const std::optional<Program> gadget =
        GadgetIn(folder, options.ticklark, records, options.serverUrl);
    if (!gadget) {
        return std::nullopt;
    }
    return MemoryBesideEmptyWindow(*gadget, emptyWindow, options.settleSeconds);
}

// Against the goal with the benchmark's store; the same gadget with an empty store tells how much
// of it the store takes. Each starts from files of its own, which no earlier run has rewritten.
void MeasureMemory(const Options& options, const Program& emptyWindow) {
    std::printf(
        "Memory under Wine: proportional set size (PSS) of each program's Linux process, from "
        "/proc/<pid>/smaps_rollup, with an empty window running beside it, %d s after its first "
        "paint:\n",
        options.settleSeconds);
    std::fflush(stdout);
    const std::optional<MemoryPair> full = GadgetMemory(options, kBenchStoreRecords, emptyWindow);
    if (!full) {
        std::printf("  memory: not measured (see above)\n");
        return;
    }
    std::printf("  Ticklark %s; empty window %s\n", Described(full->gadget).c_str(),
                Described(full->emptyWindow).c_str());
    if (const std::optional<MemoryPair> emptyStore = GadgetMemory(options, 0, emptyWindow)) {
        std::printf(
            "  Ticklark with an empty indicator store %s beside an empty window of %.1f MiB: the "
            "%d records take %.1f MiB\n",
            Described(emptyStore->gadget).c_str(), emptyStore->emptyWindow.total,
            kBenchStoreRecords, full->gadget.total - emptyStore->gadget.total);
    }
    const double ratio = full->gadget.total / full->emptyWindow.total;
    std::printf(
        "  memory: Ticklark %.1f MiB, empty window %.1f MiB, %.2f times (goal <= %.0f times): "
        "%s\n",
        full->gadget.total, full->emptyWindow.total, ratio, kMemoryGoalRatio,
        Verdict(ratio <= kMemoryGoalRatio));
}

bool ReadNumber(const wchar_t* text, int& number) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0' || value < 0 || value > 86400) {
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

std::optional<Options> ParseOptions(int argc, wchar_t** argv) {
    Options options;
    const std::wstring folder = Widen(os::ExecutableFolder());
    options.emptyWindow = folder + L"tkl_bench_empty_window.exe";
    options.ticklark = folder + L"..\\program\\Ticklark.exe";
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const std::wstring name = argv[i];
        const wchar_t* value = argv[i + 1];
        bool read = true;
        if (name == L"--runs") {
            read = ReadNumber(value, options.runs) && options.runs > 0;
        } else if (name == L"--idle-seconds") {
            read = ReadNumber(value, options.idleSeconds);
        } else if (name == L"--settle-seconds") {
            read = ReadNumber(value, options.settleSeconds);
        } else if (name == L"--ticklark") {
            options.ticklark = WindowsPathOf(value);
        } else if (name == L"--server") {
            options.serverUrl = Narrow(value);
        } else if (name == L"--empty-window") {
            options.emptyWindow = WindowsPathOf(value);
        } else {
            read = false;
        }
        if (!read) {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::printf(
            "usage: tkl_gadget_process_bench [--runs N] [--idle-seconds S] "
            "[--settle-seconds S] [--ticklark PATH] [--empty-window PATH] [--server URL]\n");
        return 2;
    }

    // Ticklark starts from a program folder of its own with the benchmark's data.
    BenchFolder folder;
    const std::optional<Program> ticklark =
        GadgetIn(folder, options->ticklark, kBenchStoreRecords, options->serverUrl);
    if (!ticklark) {
        return 1;
    }
    std::printf("Ticklark in %s with %d indicator records, server %s%s\n", folder.Path().c_str(),
                kBenchStoreRecords, options->serverUrl.c_str(),
                options->serverUrl == kClosedServerUrl ? " (closed)" : "");

    std::wstring emptyFolder = options->emptyWindow;
    emptyFolder.erase(emptyFolder.find_last_of(L'\\') + 1);
    const Program emptyWindow{options->emptyWindow, emptyFolder, kEmptyWindowClass,
                              kEmptyWindowTitle};

    MeasureStartup(*ticklark, emptyWindow, options->runs);
    MeasureMemory(*options, emptyWindow);
    if (options->idleSeconds > 0) {
        MeasureIdle(*ticklark, options->settleSeconds, options->idleSeconds);
    }
    return 0;
}
