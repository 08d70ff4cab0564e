// What a leak in another process makes grow, counted from outside: its private bytes, kernel
// handles, GDI objects and USER objects. Wine answers 0 to some of the system's calls
// (GetGuiResources, GetProcessHandleCount, PrivateUsage); a count then comes from what Wine does
// keep, and every count says where it came from.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

struct ProcessCount {
    std::optional<uint64_t> value;  // none when no source answered
    const char* source = "";
};

struct ProcessCounts {
    ProcessCount privateBytes;
    ProcessCount handles;
    ProcessCount gdiObjects;
    ProcessCount userObjects;
};

// `process` needs query and memory-read access (a handle from CreateProcess has both).
ProcessCounts CountProcessResources(HANDLE process);
