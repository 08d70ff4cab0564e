#include "bench/win/process_counters_win.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

namespace {

// The system's list of every open handle, in which Wine names each handle's process: the count
// Wine keeps for the process itself (in the process list) is the size of its handle table.
struct HandleEntry {
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};
constexpr auto kSystemExtendedHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(64);

std::optional<uint64_t> CountListedHandles(DWORD processId) {
    constexpr NTSTATUS kLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
    std::vector<unsigned char> buffer(1024 * 1024);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(kSystemExtendedHandleInformation, buffer.data(),
                                              static_cast<ULONG>(buffer.size()), &needed)) ==
           kLengthMismatch) {
        buffer.resize(std::max<size_t>(needed, buffer.size()) * 2);
    }
    if (status != 0) {
        return std::nullopt;
    }
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    return std::count_if(list->entries, list->entries + list->count,
                         [&](const HandleEntry& entry) { return entry.processId == processId; });
}

// Wine keeps a GDI handle table in each process, as Windows once shared one with every
// process: the 64-bit PEB points to it, and an entry of a live object has a type. Stock objects
// (a flag in the entry) belong to no program and are not counted.
struct GdiHandleEntry {
    uint64_t object;
    uint32_t owner;
    uint8_t extendedType;  // bit 7: stock object
    uint8_t generation;
    uint8_t type;  // 0: free
    uint8_t flags;
    uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr size_t kGdiHandleCount = 0x10000;
constexpr size_t kPebGdiHandleTableOffset = 0xF8;
constexpr uint8_t kStockObjectBit = 0x80;

std::optional<uint64_t> CountGdiTableObjects(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic,
                                  nullptr) != 0) {
        return std::nullopt;
    }
    uint64_t table = 0;
    const auto* tablePointer =
        reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiHandleTableOffset;
    if (!ReadProcessMemory(process, tablePointer, &table, sizeof table, nullptr) || table == 0) {
        return std::nullopt;
    }
    std::vector<GdiHandleEntry> entries(kGdiHandleCount);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), nullptr)) {
        return std::nullopt;
    }
    return std::count_if(entries.begin(), entries.end(), [](const GdiHandleEntry& entry) {
        return entry.type != 0 && (entry.extendedType & kStockObjectBit) == 0;
    });
}

// Every window of the process: top-level ones and message-only ones, with their descendants.
struct WindowSearch {
    DWORD processId;
    uint64_t count;
};

BOOL CALLBACK CountOne(HWND, LPARAM param) {
    ++reinterpret_cast<WindowSearch*>(param)->count;
    return TRUE;
}

BOOL CALLBACK CountWithDescendants(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId) {
        ++search.count;
        EnumChildWindows(window, CountOne, param);
    }
    return TRUE;
}

uint64_t CountWindows(DWORD processId) {
    WindowSearch search{processId, 0};
    EnumWindows(CountWithDescendants, reinterpret_cast<LPARAM>(&search));
    for (HWND window = nullptr;
         (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;) {
        CountWithDescendants(window, reinterpret_cast<LPARAM>(&search));
    }
    return search.count;
}

// The first of the sources that gives a value above zero: zero is what Wine answers for a
// count it does not keep.
ProcessCount FirstAnswer(std::initializer_list<ProcessCount> sources) {
    for (const ProcessCount& count : sources) {
        if (count.value.value_or(0) > 0) {
            return count;
        }
    }
    return {};
}

// Private bytes. Wine leaves PrivateUsage 0 and gives as PagefileUsage the process's resident
// anonymous memory and its swap: thread stacks count only as far as they were touched, so the
// threads that downloads and sounds keep for a few seconds hardly show (committed, each is
// megabytes).
struct MemoryCounts {
    std::optional<uint64_t> privateUsage;
    std::optional<uint64_t> pagefileUsage;
};

MemoryCounts CountMemory(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters)) {
        return {};
    }
    return {counters.PrivateUsage, counters.PagefileUsage};
}

std::optional<uint64_t> HandleCount(HANDLE process) {
    DWORD count = 0;
    return GetProcessHandleCount(process, &count) ? std::optional<uint64_t>(count) : std::nullopt;
}

}  // namespace

ProcessCounts CountProcessResources(HANDLE process) {
    const DWORD processId = GetProcessId(process);
    ProcessCounts counts;
    const MemoryCounts memory = CountMemory(process);
    counts.privateBytes = FirstAnswer({
        {memory.privateUsage, "PROCESS_MEMORY_COUNTERS_EX.PrivateUsage"},
        {memory.pagefileUsage,
         "PROCESS_MEMORY_COUNTERS_EX.PagefileUsage (Wine: resident anonymous memory and swap)"},
    });
    counts.handles = FirstAnswer({
        {HandleCount(process), "GetProcessHandleCount"},
        {CountListedHandles(processId), "system handle list (SystemExtendedHandleInformation)"},
    });
    counts.gdiObjects = FirstAnswer({
        {GetGuiResources(process, GR_GDIOBJECTS), "GetGuiResources(GR_GDIOBJECTS)"},
        {CountGdiTableObjects(process),
         "GDI handle table of the process (PEB), live non-stock entries"},
    });
    counts.userObjects = FirstAnswer({
        {GetGuiResources(process, GR_USEROBJECTS), "GetGuiResources(GR_USEROBJECTS)"},
        {CountWindows(processId),
         "windows of the process (EnumWindows, EnumChildWindows, message-only)"},
    });
    return counts;
}
