/*
 * Finds the Linux process behind a Windows program and reads its memory figures, using plain Win32
 * file calls on the /proc folder. LinuxProcessOf walks the numbered folders there and compares
 * each one's command line and WINEPREFIX with the caller's; the id it gives is what
 * ReadLinuxMemory needs to open that process's smaps_rollup. Both read through ReadProcFile, whose
 * empty optional makes the scan pass over a process and makes the memory reading give none.
 */
#include "bench/win/linux_process_memory_win.h"

#include <windows.h>

#include <cstdlib>
#include <cwctype>
#include <string_view>
#include <vector>

namespace {

constexpr wchar_t kProcFolder[] = L"Z:\\proc\\";
constexpr std::string_view kPrefixVariable = "WINEPREFIX=";
constexpr double kKibPerMib = 1024.0;

// The whole of a /proc file: its size reads as 0, so it is read to its end.
std::optional<std::string> ReadProcFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string text;
    char block[4096];
    DWORD got = 0;
    BOOL read;
    // A successful read of 0 bytes is the end of the file. A failed read also ends the loop but
    // leaves `read` false, and the part read so far is then dropped.
    while ((read = ReadFile(file, block, sizeof block, &got, nullptr)) && got > 0) {
        text.append(block, got);
    }
    CloseHandle(file);
    if (!read) {
        return std::nullopt;
    }
    return text;
}

// The NUL-separated fields of a process's command line or environment.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        // The views point into the caller's text, which must outlive them. "a\0b\0" gives "a" and
        // "b": the closing NUL adds no empty field, and a last field without one is still taken.
        const size_t end = text.find('\0');
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return fields;
}

// Linux keeps command lines and environments in UTF-8.
std::wstring FromUtf8(std::string_view text) {
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // or written.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// Windows paths compare without regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's WINEPREFIX, which every program it starts inherits; empty when unset (Wine's
// default prefix).
std::wstring OwnWinePrefix() {
    const DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", nullptr, 0);
    if (length == 0) {
        return L"";
    }
    // The measured length includes the terminator, while the second call returns the length
    // without it: for "/a", 3 and then 2. Without the resize the trailing NUL would make the
    // comparison in LinuxProcessOf fail.
    std::wstring prefix(length, L'\0');
    prefix.resize(GetEnvironmentVariableW(L"WINEPREFIX", prefix.data(), length));
    return prefix;
}

// The WINEPREFIX in a Linux process's environment: programs of another prefix (another suite's,
// or another benchmark's) may run the same Windows path.
std::wstring WinePrefixOf(const std::wstring& process) {
    const std::optional<std::string> environment = ReadProcFile(process + L"\\environ");
    if (environment) {
        for (std::string_view variable : Fields(*environment)) {
            if (variable.starts_with(kPrefixVariable)) {
                return FromUtf8(variable.substr(kPrefixVariable.size()));
            }
        }
    }
    return L"";
}

bool IsProcessId(const wchar_t* name) {
    // The loop below would accept an empty name.
    if (*name == L'\0') {
        return false;
    }
    for (; *name != L'\0'; ++name) {
        if (!std::iswdigit(*name)) {
            return false;
        }
    }
    return true;
}

// "Name:   1234 kB" in mebibytes; none when the line is missing.
std::optional<double> RollupField(std::string_view rollup, std::string_view name) {
    // The newline and the colon pin the whole name, so "Pss" matches neither "Pss_Anon:" nor
    // "SwapPss:". A field on the very first line would not be found.
    const std::string line = "\n" + std::string(name) + ":";
    const size_t at = rollup.find(line);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // strtod skips the padding and stops at " kB": 1234 gives about 1.205. It needs a
    // NUL-terminated buffer, which holds because the callers pass a view of a whole std::string.
    return std::strtod(rollup.data() + at + line.size(), nullptr) / kKibPerMib;
}

}  // namespace

std::optional<int> LinuxProcessOf(const std::wstring& executable) {
    const std::wstring prefix = OwnWinePrefix();
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((std::wstring(kProcFolder) + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<int> found;
    int matches = 0;
    do {
        if (!IsProcessId(entry.cFileName)) {
            // In a do-while, continue goes on to the FindNextFileW condition, so the scan
            // advances.
            continue;
        }
        const std::wstring process = kProcFolder + std::wstring(entry.cFileName);
        const std::optional<std::string> commandLine = ReadProcFile(process + L"\\cmdline");
        // The emptiness test must come before front(), as empty text has no fields. The
        // environment is read last, only for a process whose path already matches.
        if (!commandLine || commandLine->empty() ||
            !SamePath(FromUtf8(Fields(*commandLine).front()), executable) ||
            WinePrefixOf(process) != prefix) {
            continue;
        }
        found = std::stoi(entry.cFileName);
        // The scan goes on after a match, since a second one makes the answer ambiguous.
        ++matches;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return matches == 1 ? found : std::nullopt;
}

std::optional<LinuxMemory> ReadLinuxMemory(int linuxProcessId) {
    const std::optional<std::string> rollup =
        ReadProcFile(kProcFolder + std::to_wstring(linuxProcessId) + L"\\smaps_rollup");
    if (!rollup) {
        return std::nullopt;
    }
    const std::optional<double> total = RollupField(*rollup, "Pss");
    if (!total) {
        return std::nullopt;
    }
    return LinuxMemory{*total, RollupField(*rollup, "Pss_Anon").value_or(0),
                       RollupField(*rollup, "Pss_File").value_or(0),
                       RollupField(*rollup, "Pss_Shmem").value_or(0)};
}
