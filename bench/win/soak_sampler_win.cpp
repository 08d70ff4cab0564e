// The gadget left running as a trader leaves it, watched from outside: Ticklark.exe starts from a
// program folder of its own (a copy of the built one, terms accepted, the data server and poll
// period of the command line), and once at start and then every interval the sampler writes one
// CSV row of what a leak would make grow and how long the gadget took to answer a message.
// After the given minutes it closes the gadget through its menu command. Judging the rows is the
// soak driver's part (bench/win/soak_driver.py).
//
// Usage: tkl_soak_sampler --program-dir DIR --server URL --csv FILE [--minutes N]
//                         [--interval-seconds S] [--poll-seconds S]
// Paths may be host paths ("/work/..."). Exit status: 0 when the gadget ran the whole time and
// closed when asked, 1 when it could not be started, 3 when it ended early or would not close.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>

#include "app/terms.h"
#include "bench/win/bench_support_win.h"
#include "bench/win/process_counters_win.h"
#include "common/clock.h"
#include "common/config.h"
#include "common/files.h"
#include "common/program_folders.h"
#include "common/wide_win.h"
#include "model/settings_file.h"
#include "res/resource.h"
#include "support/child_process_win.h"

namespace {

constexpr wchar_t kDialogClass[] = L"#32770";
constexpr wchar_t kGadgetTitle[] = L"__ZR__GADGET";
// A fresh Wine prefix takes a while to start the first program.
constexpr DWORD kStartLimitMs = 120000;
constexpr UINT kAnswerLimitMs = 5000;
constexpr DWORD kExitLimitMs = 30000;
constexpr int kNoAnswer = -1;
// A sample is the lowest of a few readings a second apart: what a download in flight holds at one
// of them (its socket, thread and buffers) is not growth.
constexpr int kReadingsPerSample = 5;
constexpr DWORD kReadingGapMs = 1000;

struct Options {
    std::wstring programDir;
    std::string serverUrl;
    std::wstring csvPath;
    int minutes = 10;
    int intervalSeconds = 60;
    int pollSeconds = 10;
};

bool ReadNumber(const wchar_t* text, int& number, long low, long high) {
    wchar_t* end = nullptr;
    const long value = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0' || value < low || value > high) {
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

std::optional<Options> ParseOptions(int argc, wchar_t** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring name = argv[i];
        const wchar_t* value = argv[i + 1];
        bool read = true;
        if (name == L"--program-dir") {
            options.programDir = WindowsPathOf(value);
        } else if (name == L"--server") {
            options.serverUrl = Narrow(value);
        } else if (name == L"--csv") {
            options.csvPath = WindowsPathOf(value);
        } else if (name == L"--minutes") {
            read = ReadNumber(value, options.minutes, 1, 7 * 24 * 60);
        } else if (name == L"--interval-seconds") {
            read = ReadNumber(value, options.intervalSeconds, 10, 3600);
        } else if (name == L"--poll-seconds") {
            read = ReadNumber(value, options.pollSeconds, 1, 86400);
        } else {
            read = false;
        }
        if (!read) {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0 || options.programDir.empty() || options.serverUrl.empty() ||
        options.csvPath.empty()) {
        return std::nullopt;
    }
    return options;
}

// The built program folder as installed, without what a run of it left in "setting", and the
// files of a user who accepted the terms and finished the setup.
void PrepareProgramFolder(const Options& options, const ProgramFolders& folders) {
    namespace fs = std::filesystem;
    const fs::path target = Widen(folders.Root());
    for (const fs::directory_entry& entry : fs::directory_iterator(options.programDir)) {
        if (entry.path().filename() != L"setting") {
            fs::copy(entry.path(), target / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    Settings settings;
    settings.termsAcceptedAt = AcceptanceStamp(TheSystemClock().Now());
    // Under Wine, MCI's "mpegvideo" device (DirectShow) leaks some 66 registry handles into the
    // playing process with every sound, whatever the program does. The alerts speak the WAV
    // recordings of the same words instead, through the same MCI steps, so that what grows here
    // is the gadget's own.
    for (std::string& sound : settings.soundFile) {
        if (sound.ends_with(".mp3")) {
            sound.replace(sound.size() - 4, 4, ".wav");
        }
    }
    SettingsFile::Save(SettingsFile::Path(folders), settings);
    files::SaveText(folders.RootFile(kConfigFileName),
                    "[server]\r\nBaseUrl=" + options.serverUrl +
                        "\r\nPollSeconds=" + std::to_string(options.pollSeconds) + "\r\n");
}

// The running gadget: its process and its window.
class Gadget {
  public:
    bool Start(const std::string& folder) {
        if (!process_.Start(folder + "Ticklark.exe", L"", folder)) {
            std::printf("could not start the gadget in %s (error %lu)\n", folder.c_str(),
                        GetLastError());
            return false;
        }
        const ULONGLONG deadline = GetTickCount64() + kStartLimitMs;
        while ((window_ = process_.VisibleWindow(kDialogClass, kGadgetTitle)) == nullptr) {
            if (GetTickCount64() > deadline || !process_.IsRunning()) {
                std::printf("the gadget's window did not appear\n");
                return false;
            }
            Sleep(100);
        }
        return true;
    }

    HANDLE Process() const { return process_.Handle(); }

    // Waits up to `milliseconds`; false when the process ended meanwhile.
    bool KeepsRunningFor(DWORD milliseconds) const {
        return WaitForSingleObject(process_.Handle(), milliseconds) == WAIT_TIMEOUT;
    }

    // Milliseconds until the window answered WM_NULL, kNoAnswer past the limit.
    int AnswerMilliseconds() const {
        DWORD_PTR ignored = 0;
        const int64_t sent = CounterNow();
        if (SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs,
                                &ignored) == 0) {
            return kNoAnswer;
        }
        return static_cast<int>(MillisecondsBetween(sent, CounterNow()) + 0.5);
    }

    // Visible dialogs of the process other than the gadget: message boxes a trader would find.
    int OpenDialogs() const {
        int count = 0;
        for (HWND window = nullptr;
             (window = FindWindowExW(nullptr, window, kDialogClass, nullptr)) != nullptr;) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            count += owner == process_.Id() && window != window_ && IsWindowVisible(window);
        }
        return count;
    }

    // Closes the gadget as its menu's exit does; its exit code, or nullopt when it had to be
    // killed.
    std::optional<DWORD> Close() { return process_.EndByCommand(window_, ID_EXIT, kExitLimitMs); }

  private:
    ChildProcess process_;
    HWND window_ = nullptr;
};

void KeepLower(ProcessCount& lowest, const ProcessCount& reading) {
    if (reading.value && (!lowest.value || *reading.value < *lowest.value)) {
        lowest = reading;
    }
}

ProcessCounts LowestReadings(HANDLE process) {
    ProcessCounts lowest = CountProcessResources(process);
    for (int reading = 1; reading < kReadingsPerSample; ++reading) {
        Sleep(kReadingGapMs);
        const ProcessCounts counts = CountProcessResources(process);
        KeepLower(lowest.privateBytes, counts.privateBytes);
        KeepLower(lowest.handles, counts.handles);
        KeepLower(lowest.gdiObjects, counts.gdiObjects);
        KeepLower(lowest.userObjects, counts.userObjects);
    }
    return lowest;
}

// The CSV file: a "# source COLUMN: TEXT" line whenever a count's source changes (Wine answers
// some only through a fallback), then the header and one row per sample. An empty field is a
// count that no source gave.
class SampleFile {
  public:
    explicit SampleFile(const std::wstring& path) : file_(_wfopen(path.c_str(), L"w")) {}
    ~SampleFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

    void Write(int64_t time, int elapsedSeconds, const ProcessCounts& counts, int answerMs,
               int dialogs) {
        NoteSource("private_bytes", counts.privateBytes, privateSource_);
        NoteSource("handles", counts.handles, handlesSource_);
        NoteSource("gdi_objects", counts.gdiObjects, gdiSource_);
        NoteSource("user_objects", counts.userObjects, userSource_);
        if (!headerWritten_) {
            std::fprintf(file_,
                         "time,elapsed_s,private_bytes,handles,gdi_objects,user_objects,"
                         "answer_ms,dialogs\n");
            headerWritten_ = true;
        }
        std::fprintf(file_, "%lld,%d,%s,%s,%s,%s,%d,%d\n", static_cast<long long>(time),
                     elapsedSeconds, Field(counts.privateBytes).c_str(),
                     Field(counts.handles).c_str(), Field(counts.gdiObjects).c_str(),
                     Field(counts.userObjects).c_str(), answerMs, dialogs);
        std::fflush(file_);
    }

  private:
    static std::string Field(const ProcessCount& count) {
        return count.value ? std::to_string(*count.value) : "";
    }

    void NoteSource(const char* column, const ProcessCount& count, std::string& last) {
        const std::string source = count.value ? count.source : "none answered";
        if (source != last) {
            std::fprintf(file_, "# source %s: %s\n", column, source.c_str());
            last = source;
        }
    }

    std::FILE* file_;
    bool headerWritten_ = false;
    std::string privateSource_;
    std::string handlesSource_;
    std::string gdiSource_;
    std::string userSource_;
};

int Soak(const Options& options) {
    SampleFile samples(options.csvPath);
    if (!samples.IsOpen()) {
        std::printf("cannot write %s\n", Narrow(options.csvPath).c_str());
        return 1;
    }
    BenchFolder folder;
    PrepareProgramFolder(options, ProgramFolders(folder.Path()));
    std::printf("Ticklark in %s, server %s, polled every %d s; %d minutes, a sample every %d s\n",
                folder.Path().c_str(), options.serverUrl.c_str(), options.pollSeconds,
                options.minutes, options.intervalSeconds);
    std::fflush(stdout);

    Gadget gadget;
    if (!gadget.Start(folder.Path())) {
        return 1;
    }
    const int sampleCount = options.minutes * 60 / options.intervalSeconds;
    const ULONGLONG started = GetTickCount64();
    for (int sample = 0; sample <= sampleCount; ++sample) {
        const ULONGLONG due = started + ULONGLONG{1000} * options.intervalSeconds * sample;
        const ULONGLONG now = GetTickCount64();
        if (due > now && !gadget.KeepsRunningFor(static_cast<DWORD>(due - now))) {
            std::printf("the gadget ended on its own before sample %d\n", sample);
            return 3;
        }
        const int answerMs = gadget.AnswerMilliseconds();
        const int elapsedSeconds = static_cast<int>((GetTickCount64() - started) / 1000);
        const int64_t time = TheSystemClock().Now();
        samples.Write(time, elapsedSeconds, LowestReadings(gadget.Process()), answerMs,
                      gadget.OpenDialogs());
    }
    const std::optional<DWORD> exitCode = gadget.Close();
    if (!exitCode) {
        std::printf("the gadget did not end within %lu ms after its exit command: killed\n",
                    kExitLimitMs);
        return 3;
    }
    std::printf("the gadget closed with exit code %lu\n", *exitCode);
    return *exitCode == 0 ? 0 : 3;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::printf(
            "usage: tkl_soak_sampler --program-dir DIR --server URL --csv FILE [--minutes N] "
            "[--interval-seconds S] [--poll-seconds S]\n");
        return 2;
    }
    return Soak(*options);
}
