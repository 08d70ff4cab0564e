// The memory a program running under Wine takes, as Linux counts it. Under Wine every Windows
// process is a Linux process; its proportional set size (PSS: its own resident pages, and each
// page it shares with other processes divided among them) is read from /proc through Wine's
// drive Z:, which is the host's root. Windows process ids are Wine's own, so the Linux process is
// found by its command line, which Wine sets to the Windows one.
#pragma once

#include <optional>
#include <string>

// Mebibytes of proportional set size.
struct LinuxMemory {
    double total = 0;
    double anonymous = 0;  // heaps, stacks, bitmaps, Wine's private copies of program images
    double files = 0;      // mapped files: programs, libraries, fonts
    double shared = 0;     // shared memory, such as the window pictures handed to the X server
};

// The Linux process of the program started from `executable` (its Windows path, as given to
// CreateProcess) in this Wine prefix; none when no process or more than one matches.
std::optional<int> LinuxProcessOf(const std::wstring& executable);

// From /proc/<pid>/smaps_rollup; none when it cannot be read. The parts stay 0 on a kernel that
// does not report them.
std::optional<LinuxMemory> ReadLinuxMemory(int linuxProcessId);
